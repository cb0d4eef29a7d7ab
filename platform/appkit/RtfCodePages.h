#pragma once

#include <QByteArrayView>
#include <QString>

#include <map>
#include <memory>

namespace appkit::rtf {

inline constexpr int WindowsLatin1CodePage = 1252;

// Turns bytes of one code page into text. The system's converters serve every code page they
// know; Windows Latin 1 stands in for any other, so that no text is lost for an odd header.
class CodePageDecoder {
public:
    explicit CodePageDecoder(int codePage);
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    // Bytes the code page does not define become replacement characters.
    QString decode(QByteArrayView bytes);
    // False when the system knows the code page not and Windows Latin 1 stands in.
    bool isNative() const { return m_converter != nullptr; }

private:
    QString decodeNatively(QByteArrayView bytes);

    void* m_converter = nullptr;
};

// One decoder per code page, opened on first use.
class CodePageDecoders {
public:
    CodePageDecoder& decoder(int codePage);

private:
    std::map<int, std::unique_ptr<CodePageDecoder>> m_decoders;
};

// The code page a font's character set (\fcharset) implies; 0 for the document's own.
int codePageOfCharacterSet(int characterSet);

} // namespace appkit::rtf
