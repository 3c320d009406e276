// Splits RTF text into tokens: group braces, control words with their
// numeric parameter, control symbols, hexadecimal bytes and runs of text.
// A pure function of the text and a position; it never fails.
#pragma once
#include <QString>

namespace qv::richtext {

struct RtfToken
{
    enum class Kind {
        End,         // no more input
        GroupOpen,   // {
        GroupClose,  // }
        Word,        // \word or \wordN
        Symbol,      // \ followed by one non-letter (\~ \- \* \{ ...)
        HexByte,     // \'hh
        Text,        // a run of characters without markup
    };
    Kind kind = Kind::End;
    QString word;         // Word: the name; Text: the characters
    int param = 0;        // Word: the parameter, clamped to 32 bits
    bool hasParam = false;
    QChar symbol;         // Symbol: the character after the backslash
    int byte = 0;         // HexByte: 0..255
    qsizetype length = 0; // characters consumed
};

// The token starting at `pos` of `text`. Line breaks outside control words
// carry no meaning in RTF and are dropped from text runs.
RtfToken nextRtfToken(const QString &text, qsizetype pos);

} // namespace qv::richtext
