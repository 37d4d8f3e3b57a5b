// A reader for the subset of RTF our help documents use: groups, bold,
// italic and underline, font and colour tables, text colours and sizes,
// paragraphs, Windows-1252 escapes and Unicode characters. Anything it does
// not know it skips. It never throws and never gives up on bad input: broken
// braces, absurd numbers, a document cut off mid-word or nested beyond reason
// still show whatever text could be read, and the work stays linear in the
// size of the input.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

class QTextDocument;

class TRtfReader {
public:
    // Replaces the document's content with what the RTF says.
    static void Read(const QByteArray& rtf, QTextDocument& doc);

    // Deeper groups than this share the state of the deepest one kept.
    static constexpr int MaxDepth = 1000;

private:
    enum class Dest { Text, FontTable, ColorTable, Skip };

    struct State {
        Dest dest = Dest::Text;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        int font = -1;  // -1: the document's default font
        int halfPoints = 24;  // 12 pt
        int color = 0;  // index into the colour table
        int unicodeSkip = 1;  // characters after \uN that stand in for it
        Qt::Alignment align = Qt::AlignLeft;
    };

    // What a run of text looks like; text is buffered until this changes.
    struct RunKey {
        bool bold, italic, underline;
        int font, halfPoints, color;
        bool operator==(const RunKey&) const = default;
    };

    explicit TRtfReader(QTextDocument& doc);
    void Parse(const QByteArray& rtf);
    void ControlWord(std::string_view word, bool hasParam, int param);
    void ControlSymbol(char c);
    void OpenGroup();
    void CloseGroup();
    State& Current() { return stack_.back(); }
    void Emit(char32_t c);
    void EmitUnit(char16_t u);
    void Paragraph();
    void Flush();
    void Finish();
    QTextCharFormat FormatFor(const RunKey& key) const;
    bool Deep() const { return overflow_ > 0; }

    QTextDocument& doc_;
    QTextCursor cursor_;
    std::vector<State> stack_;
    int overflow_ = 0;  // groups opened beyond MaxDepth, not yet closed
    int skipAfterUnicode_ = 0;  // fallback characters still to drop
    int defaultFont_ = 0;
    std::map<int, QString> fonts_;
    int tableFont_ = 0;  // the entry the font table is reading
    QString fontName_;
    std::vector<std::optional<QColor>> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorGiven_ = false;
    QString pending_;
    RunKey pendingKey_{};
};

// The same, as a plain function.
inline void ReadRtf(const QByteArray& rtf, QTextDocument& doc) { TRtfReader::Read(rtf, doc); }
