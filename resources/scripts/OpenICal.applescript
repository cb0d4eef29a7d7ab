/usr/bin/gnome-calendar
--date
%@
