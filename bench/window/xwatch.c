/* xwatch: event-driven X11 timings for desktop start-up benchmarks.
 *
 * Build: gcc -O2 -o xwatch xwatch.c -lX11 -lXdamage -lXfixes -lXtst
 *
 * All times are CLOCK_REALTIME seconds (same clock as bash $EPOCHREALTIME).
 *
 *   xwatch launch MATCH TITLE_PREFIX QUIET_MS TIMEOUT_MS
 *       Prints "ready" once it listens, then waits for a new top-level window
 *       whose WM_CLASS or title contains MATCH (case-insensitive). Reports
 *         map   T WIN        the window got MapNotify (mapped by the WM)
 *         viewable T         its frame is viewable too (what xdotool --onlyvisible sees)
 *         paint1 T           first DAMAGE (pixels drawn) after mapping
 *         title T NAME       each title change; "loaded" when it starts with TITLE_PREFIX
 *         settled T          last DAMAGE before QUIET_MS of no drawing (after "loaded")
 *       Also reports any other window that maps later (dialogs).
 *   xwatch key WIN KEYSPEC QUIET_MS TIMEOUT_MS
 *       Sends KEYSPEC (e.g. ctrl+Prior) with XTest, reports
 *         sent T, title T NAME (first title change), paint1 T (first damage),
 *         paint_after_title T (first damage after the title changed), settled T.
 *   XWATCH_VERBOSE=1 in the environment adds one "damage T WxH+X+Y" line per DAMAGE event.
 *   XWATCH_MINW=N: only a window at least N pixels wide counts as the main one (skips splash or progress windows).
 *   XWATCH_NOTITLE=1: a program whose title does not change on a key press: "paint_after_title" is the first damage after the key.
 *   xwatch close WIN
 *       Sends WM_DELETE_WINDOW (what a click on the close button does); prints "sent T".
 *   xwatch click WIN X Y
 *       Moves the pointer to X,Y of the window and clicks the first button there with XTest;
 *       prints "sent T".
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/select.h>
#include <time.h>

static double now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

static int ignore_errors(Display *d, XErrorEvent *e) { (void)d; (void)e; return 0; }

static Display *dpy;
static int damage_event, damage_error;
static Atom a_net_wm_name, a_utf8;

static char *get_title(Window w) {
    Atom type; int fmt; unsigned long n, after; unsigned char *data = NULL;
    if (XGetWindowProperty(dpy, w, a_net_wm_name, 0, 4096, False, a_utf8, &type, &fmt, &n,
                           &after, &data) == Success && data && n > 0)
        return (char *)data;
    if (data) XFree(data);
    char *name = NULL;
    if (XFetchName(dpy, w, &name) && name) return name;
    return NULL;
}

static int ci_contains(const char *hay, const char *needle) {
    if (!hay) return 0;
    size_t n = strlen(needle);
    for (; *hay; hay++)
        if (strncasecmp(hay, needle, n) == 0) return 1;
    return 0;
}

static int matches(Window w, const char *match) {
    XClassHint ch = {0};
    int ok = 0;
    if (XGetClassHint(dpy, w, &ch)) {
        ok = ci_contains(ch.res_name, match) || ci_contains(ch.res_class, match);
        if (ch.res_name) XFree(ch.res_name);
        if (ch.res_class) XFree(ch.res_class);
    }
    if (!ok) {
        char *t = get_title(w);
        ok = ci_contains(t, match);
        if (t) XFree(t);
    }
    return ok;
}

/* wait for next event until deadline; returns 0 on timeout */
static int next_event(XEvent *ev, double deadline) {
    while (!XPending(dpy)) {
        double left = deadline - now();
        if (left <= 0) return 0;
        int fd = ConnectionNumber(dpy);
        fd_set fds; FD_ZERO(&fds); FD_SET(fd, &fds);
        struct timeval tv = {(long)left, (long)((left - (long)left) * 1e6)};
        select(fd + 1, &fds, NULL, NULL, &tv);
    }
    XNextEvent(dpy, ev);
    return 1;
}

#define MAXW 4096
static Window wins[MAXW];
static int nwins;

static void track(Window w) {
    if (nwins >= MAXW) return;
    wins[nwins++] = w;
    XSelectInput(dpy, w, StructureNotifyMask | PropertyChangeMask);
    XDamageCreate(dpy, w, XDamageReportNonEmpty);
}

static int is_viewable(Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(dpy, w, &a) && a.map_state == IsViewable;
}

static int cmd_launch(int argc, char **argv) {
    if (argc < 6) return 2;
    const char *match = argv[2], *prefix = argv[3];
    double quiet = atoi(argv[4]) / 1000.0, timeout = atoi(argv[5]) / 1000.0;
    Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);
    printf("ready %.6f\n", now()); fflush(stdout);
    double start = now(), deadline = start + timeout;
    Window main = 0; int viewable = 0, loaded = 0; double last_damage = 0, paint1 = 0;
    XEvent ev;
    for (;;) {
        double dl = deadline;
        if (loaded && last_damage > 0 && last_damage + quiet < dl) dl = last_damage + quiet;
        if (main && !viewable) { double p = now() + 0.002; if (p < dl) dl = p; }
        if (!next_event(&ev, dl)) {
            if (main && !viewable && is_viewable(main)) {
                viewable = 1; printf("viewable %.6f\n", now()); fflush(stdout); continue;
            }
            if (now() >= deadline) { printf("timeout %.6f\n", now()); break; }
            if (loaded && last_damage > 0 && now() >= last_damage + quiet) {
                printf("settled %.6f\n", last_damage); break;
            }
            continue;
        }
        double t = now();
        if (ev.type == CreateNotify && ev.xcreatewindow.parent == root &&
            !ev.xcreatewindow.override_redirect) {
            track(ev.xcreatewindow.window);
        } else if (ev.type == MapNotify && ev.xmap.event == ev.xmap.window &&
                   !ev.xmap.override_redirect) {
            Window w = ev.xmap.window;
            if (matches(w, match)) {
                XWindowAttributes wa; int ww = 0, wh = 0;
                if (XGetWindowAttributes(dpy, w, &wa)) { ww = wa.width; wh = wa.height; }
                int minw = getenv("XWATCH_MINW") ? atoi(getenv("XWATCH_MINW")) : 0;
                if (!main && ww >= minw) {
                    printf("geom %dx%d\n", ww, wh);
                    main = w;
                    printf("map %.6f 0x%lx\n", t, (unsigned long)w);
                    char *ti = get_title(w);
                    printf("title_at_map %.6f %s\n", t, ti ? ti : "");
                    if (ti && strncmp(ti, prefix, strlen(prefix)) == 0 && !loaded) {
                        loaded = 1; printf("loaded %.6f\n", t);
                    }
                    if (ti) XFree(ti);
                    if (is_viewable(w)) { viewable = 1; printf("viewable %.6f\n", now()); }
                } else if (w != main) {
                    char *ti = get_title(w);
                    printf("othermap %.6f 0x%lx %dx%d %s\n", t, (unsigned long)w, ww, wh, ti ? ti : "");
                    if (ti) XFree(ti);
                }
                fflush(stdout);
            }
        } else if (ev.type == PropertyNotify && main && ev.xproperty.window == main &&
                   (ev.xproperty.atom == a_net_wm_name || ev.xproperty.atom == XA_WM_NAME)) {
            char *ti = get_title(main);
            if (ev.xproperty.atom == a_net_wm_name) {
                printf("title %.6f %s\n", t, ti ? ti : "");
                if (ti && strncmp(ti, prefix, strlen(prefix)) == 0 && !loaded) {
                    loaded = 1; printf("loaded %.6f\n", t);
                }
            }
            if (ti) XFree(ti);
            fflush(stdout);
        } else if (ev.type == damage_event + XDamageNotify) {
            XDamageNotifyEvent *de = (XDamageNotifyEvent *)&ev;
            XDamageSubtract(dpy, de->damage, None, None);
            if (main && de->drawable == main) {
                if (getenv("XWATCH_VERBOSE"))
                    printf("damage %.6f %dx%d+%d+%d\n", t, de->area.width, de->area.height, de->area.x, de->area.y);
                if (!paint1) { paint1 = t; printf("paint1 %.6f\n", t); fflush(stdout); }
                last_damage = t;
            } else if (getenv("XWATCH_VERBOSE")) {
                printf("odamage %.6f 0x%lx %dx%d+%d+%d\n", t, (unsigned long)de->drawable, de->area.width, de->area.height, de->area.x, de->area.y);
            }
        }
    }
    fflush(stdout);
    return 0;
}

static int send_keyspec(const char *spec) {
    char buf[256]; strncpy(buf, spec, sizeof buf - 1); buf[sizeof buf - 1] = 0;
    KeyCode codes[8]; int n = 0;
    for (char *tok = strtok(buf, "+"); tok && n < 8; tok = strtok(NULL, "+")) {
        const char *name = tok;
        if (!strcasecmp(tok, "ctrl")) name = "Control_L";
        else if (!strcasecmp(tok, "alt")) name = "Alt_L";
        else if (!strcasecmp(tok, "shift")) name = "Shift_L";
        KeySym ks = XStringToKeysym(name);
        if (ks == NoSymbol) { fprintf(stderr, "bad key %s\n", tok); return 1; }
        codes[n++] = XKeysymToKeycode(dpy, ks);
    }
    for (int i = 0; i < n; i++) XTestFakeKeyEvent(dpy, codes[i], True, CurrentTime);
    for (int i = n - 1; i >= 0; i--) XTestFakeKeyEvent(dpy, codes[i], False, CurrentTime);
    XFlush(dpy);
    return 0;
}

static int cmd_key(int argc, char **argv) {
    if (argc < 6) return 2;
    Window w = strtoul(argv[2], NULL, 0);
    double quiet = atoi(argv[4]) / 1000.0, timeout = atoi(argv[5]) / 1000.0;
    XSelectInput(dpy, w, StructureNotifyMask | PropertyChangeMask);
    Damage dmg = XDamageCreate(dpy, w, XDamageReportNonEmpty);
    XSync(dpy, False);
    XEvent ev;
    while (XPending(dpy)) XNextEvent(dpy, &ev); /* drop initial damage */
    XDamageSubtract(dpy, dmg, None, None);
    XSync(dpy, False);
    while (XPending(dpy)) XNextEvent(dpy, &ev);
    char *old = get_title(w);
    double t0 = now();
    if (send_keyspec(argv[3])) return 1;
    printf("sent %.6f\n", t0); fflush(stdout);
    double deadline = t0 + timeout, last_damage = 0, paint1 = 0, painted = 0; int titled = getenv("XWATCH_NOTITLE") ? 1 : 0;
    int verbose = getenv("XWATCH_VERBOSE") != NULL;
    for (;;) {
        double dl = deadline;
        if (titled && last_damage > 0 && last_damage + quiet < dl) dl = last_damage + quiet;
        if (!next_event(&ev, dl)) {
            if (now() >= deadline) { printf("timeout %.6f\n", now()); break; }
            printf("settled %.6f\n", last_damage); break;
        }
        double t = now();
        if (ev.type == PropertyNotify && ev.xproperty.atom == a_net_wm_name) {
            char *ti = get_title(w);
            if (!titled && ti && (!old || strcmp(ti, old) != 0)) {
                titled = 1; printf("title %.6f %s\n", t, ti); fflush(stdout);
            }
            if (ti) XFree(ti);
        } else if (ev.type == damage_event + XDamageNotify) {
            XDamageNotifyEvent *de = (XDamageNotifyEvent *)&ev;
            XDamageSubtract(dpy, dmg, None, None);
            if (verbose) printf("damage %.6f %dx%d+%d+%d\n", t, de->area.width, de->area.height, de->area.x, de->area.y);
            if (!paint1) { paint1 = t; printf("paint1 %.6f\n", t); }
            if (titled && !painted) { painted = t; printf("paint_after_title %.6f\n", t); }
            last_damage = t;
        }
    }
    if (old) XFree(old);
    fflush(stdout);
    return 0;
}

static int cmd_close(int argc, char **argv) {
    if (argc < 3) return 2;
    Window w = strtoul(argv[2], NULL, 0);
    XEvent ev = {0};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    ev.xclient.data.l[1] = CurrentTime;
    double t0 = now();
    XSendEvent(dpy, w, False, NoEventMask, &ev);
    XSync(dpy, False);
    printf("sent %.6f\n", t0);
    return 0;
}

static int cmd_click(int argc, char **argv) {
    if (argc < 5) return 2;
    Window w = strtoul(argv[2], NULL, 0), child;
    int x = atoi(argv[3]), y = atoi(argv[4]), rx = 0, ry = 0;
    if (!XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), x, y, &rx, &ry, &child)) {
        fprintf(stderr, "no window 0x%lx\n", (unsigned long)w);
        return 1;
    }
    double t0 = now();
    XTestFakeMotionEvent(dpy, -1, rx, ry, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XSync(dpy, False);
    printf("sent %.6f\n", t0);
    return 0;
}

int main(int argc, char **argv) {
    if (argc < 2) { fprintf(stderr, "usage: see source\n"); return 2; }
    dpy = XOpenDisplay(NULL);
    if (!dpy) { fprintf(stderr, "cannot open display\n"); return 1; }
    XSetErrorHandler(ignore_errors);
    if (!XDamageQueryExtension(dpy, &damage_event, &damage_error)) {
        fprintf(stderr, "no DAMAGE extension\n"); return 1;
    }
    a_net_wm_name = XInternAtom(dpy, "_NET_WM_NAME", False);
    a_utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    int rc = 2;
    if (!strcmp(argv[1], "launch")) rc = cmd_launch(argc, argv);
    else if (!strcmp(argv[1], "key")) rc = cmd_key(argc, argv);
    else if (!strcmp(argv[1], "close")) rc = cmd_close(argc, argv);
    else if (!strcmp(argv[1], "click")) rc = cmd_click(argc, argv);
    if (rc == 2) fprintf(stderr, "bad arguments\n");
    XCloseDisplay(dpy);
    return rc;
}
