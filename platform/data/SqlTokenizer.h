// Splits SQL-Server query text into tokens. The scanner is a pure function
// from text to the kind and length of the next token; tokenize() applies it
// over a whole text.
#pragma once
#include <QList>
#include <QString>
#include <QStringView>

namespace qv::data {

enum class TokenKind {
    Space,      // blanks, tabs, line breaks
    Comment,    // -- to end of line, or /* ... */
    Word,       // identifier or keyword
    QuotedName, // [name] or "name"
    String,     // 'text' or N'text', quotes doubled inside
    Number,     // 12, 1.5, .5, 1e3
    Parameter,  // ? or @name
    LParen,
    RParen,
    Comma,
    Dot,
    Semicolon,
    Operator,   // + - * / % = < > <= >= <> != ! ~ & | ^
    Illegal,    // an unterminated literal or a character SQL does not use
};

struct Token
{
    TokenKind kind;
    QString text;
    QString upper; // words only: the text in capitals, for keyword tests
};

// Kind and length (in UTF-16 units, at least 1) of the token at the start of `text`.
int scanToken(QStringView text, TokenKind *kind);

// Every token of `text`, blanks and comments left out.
QList<Token> tokenize(const QString &text);

} // namespace qv::data
