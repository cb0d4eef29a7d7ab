#include "IndexSamples.h"

namespace IndexSamples {

const QByteArray richIndex = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE macjournalml>
<macjournalml version="1.0">
<bookcase><children><journal><name>Of the first bookcase</name></journal></children></bookcase>
<bookcase>
  <journal><name>Not below children</name></journal>
  <children>
    <journal encrypted="yes">
      <name>Tom &amp; <b>Jerry</b><![CDATA[ <raw>]]></name>
      <name>Second name</name>
      <created>2010-01-02T08:00:00.000</created>
      <modified>2012-05-06T09:30:00.000</modified>
      <children>
        <entry>
          <date>2011-03-04T23:30:00.000</date>
          <date>1999-01-01T00:00:00.000</date>
          <content id="a&amp;b"/>
          <content id="second"/>
          <topic>First &lt;topic&gt;</topic>
        </entry>
        <entry>
          <created>2011-03-05T10:00:00</created>
          <content/>
          <content id="ignored because the first content counts"/>
        </entry>
        <journal>
          <name>Inner</name>
          <children>
            <entry><date>2012-01-01T12:00:00.000</date><content id="inner"/></entry>
            <journal encrypted="YES"><name>Innermost</name></journal>
          </children>
        </journal>
        <x:entry xmlns:x="urn:other"><date>2013-01-01T00:00:00</date></x:entry>
      </children>
    </journal>
    <x:journal xmlns:x="urn:other"><name>Namespaced</name></x:journal>
    <journal><name>Second</name><children><entry><topic>Only a topic</topic></entry></children></journal>
  </children>
</bookcase>
</macjournalml>
)";

const QByteArray declaredEntities = R"(<?xml version="1.0"?>
<!DOCTYPE macjournalml [<!ENTITY a "aaaaaaaaaaaaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>
<macjournalml><bookcase><children><journal><name>&b;</name></journal></children></bookcase></macjournalml>)";

const QByteArray externalEntity = R"(<?xml version="1.0"?>
<!DOCTYPE macjournalml [<!ENTITY secret SYSTEM "file:///etc/passwd">]>
<macjournalml><bookcase><children><journal><name>&secret;</name></journal></children></bookcase></macjournalml>)";

const QByteArray defaultNamespace = R"(<macjournalml xmlns="urn:mj"><bookcase><children><journal/></children></bookcase></macjournalml>)";

const QByteArray externalDocumentType = R"(<!DOCTYPE macjournalml SYSTEM "http://127.0.0.1:9/none.dtd"><macjournalml><bookcase/></macjournalml>)";

} // namespace IndexSamples
