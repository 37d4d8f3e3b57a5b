// The RTF reader: formatting from the font and colour tables, characters
// from escapes, skipped destinations, and input that is broken in every way
// a file can be broken.
#include "RtfReader.h"
#include "RichEdit.h"
#include "TestSupport.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <functional>
#include <string>

namespace {

// Each check passes RTF bytes to ReadRtf, which fills a QTextDocument, and then reads the result
// back from that document. Checks of formatting look a word up in the document and examine the
// format of its first character, while the tables of cases compare only the text. Well-formed
// input must give exactly the expected text; damaged input need only still contain the part that
// could be read. The last test sends RTF through TRichEdit instead and inspects the QTextEdit
// inside it.
QString RawText(const QByteArray& rtf)
{
    QTextDocument doc;
    ReadRtf(rtf, doc);
    // Raw text keeps the paragraph separator U+2029, the line separator U+2028 and the no-break
    // space U+00A0. toPlainText would turn them into newlines and ordinary spaces, and the cases
    // for \par, \line and \~ could not tell them apart.
    return doc.toRawText();
}

// The format of the first character of the first occurrence of word.
QTextCharFormat FormatOf(const QTextDocument& doc, const QString& word)
{
    // The search is case-sensitive and takes the first match, so a word that also occurs earlier
    // inside another one needs a longer search string.
    const int pos = doc.toPlainText().indexOf(word);
    EXPECT_GE(pos, 0) << word.toStdString();
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    // QTextCursor::charFormat gives the format of the character before the cursor, so the cursor
    // must stand one past the start of the word. At pos itself it would report the character
    // preceding the word.
    c.setPosition(pos + 1);
    return c.charFormat();
}

TEST(RtfReaderTest, FormattingFollowsTablesAndGroups)
{
    // Font sizes are in half-points: \fs32 is 16 points and \fs24 is 12. Each semicolon ends a
    // colour entry, so index 0 is 64,64,64, index 1 is 255,255,64, index 2 is empty and index 3 is
    // 10,20,30; \cf9 lies past the end.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Verdana;}{\\f1 Courier New;}}"
        "{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;;\\red10\\green20\\blue30;}"
        "\\pard\\f0\\fs32\\cf0\r\n{\\b Title}\\par\\fs24\r\n"
        "Plain {\\cf1\\b yellow} {\\i it} {\\f1 mono} {\\cf2 auto} {\\cf9 past} {\\cf3 dark}\\par\r\n"
        "\\plain reset}";
    QTextDocument doc;
    ReadRtf(rtf, doc);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Title\nPlain yellow it mono auto past dark\nreset"));

    const QTextCharFormat title = FormatOf(doc, QStringLiteral("Title"));
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_EQ(title.fontPointSize(), 16.0);
    // The family word \fswiss and the semicolon that ends the entry must not become part of the
    // font name.
    EXPECT_EQ(title.fontFamilies().toStringList(), QStringList{QStringLiteral("Verdana")});
    EXPECT_EQ(title.foreground().color(), QColor(64, 64, 64));

    const QTextCharFormat plain = FormatOf(doc, QStringLiteral("Plain"));
    EXPECT_EQ(plain.fontWeight(), QFont::Normal);
    EXPECT_EQ(plain.fontPointSize(), 12.0);
    EXPECT_EQ(plain.foreground().color(), QColor(64, 64, 64));

    const QTextCharFormat yellow = FormatOf(doc, QStringLiteral("yellow"));
    EXPECT_EQ(yellow.foreground().color(), QColor(255, 255, 64));
    EXPECT_EQ(yellow.fontWeight(), QFont::Bold);
    // The group ended: bold and colour with it.
    EXPECT_EQ(FormatOf(doc, QStringLiteral(" it")).fontWeight(), QFont::Normal);
    // The leading space is what gets examined: it lies between the two groups, after the yellow
    // one has closed and before the italic one opens.
    EXPECT_EQ(FormatOf(doc, QStringLiteral(" it")).foreground().color(), QColor(64, 64, 64));

    // The trailing space matters here: a bare "it" would be found first inside "Title", which is
    // not italic.
    EXPECT_TRUE(FormatOf(doc, QStringLiteral("it ")).fontItalic());
    EXPECT_EQ(FormatOf(doc, QStringLiteral("mono")).fontFamilies().toStringList(),
              QStringList{QStringLiteral("Courier New")});
    // An empty table entry and an index past the table leave the default colour.
    EXPECT_FALSE(FormatOf(doc, QStringLiteral("auto")).hasProperty(QTextFormat::ForegroundBrush));
    // The property itself is tested because foreground() returns a default brush when none is set,
    // which would hide the difference between no colour and an explicit one.
    EXPECT_FALSE(FormatOf(doc, QStringLiteral("past")).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(FormatOf(doc, QStringLiteral("dark")).foreground().color(), QColor(10, 20, 30));
    EXPECT_EQ(FormatOf(doc, QStringLiteral("reset")).fontPointSize(), 12.0);
}

// A switch word with 0 ends what the bare word began, within the group:
// help texts set a word in bold or italics this way, not with groups. Each
// case names a word that shows the switch on, the word after it and the
// format both must show.
TEST(RtfReaderTest, SwitchesEndWhereTheTextTurnsThemOff)
{
    // Of the two spaces after \b0, the first only ends the control word and the second is text.
    // Without the second, the words would run together as "Boldafterbold".
    const QByteArray rtf = "{\\rtf1\\ansi \\b Bold\\b0  afterbold \\i Italic\\i0  afteritalic "
                           "\\ul Under\\ulnone  afterunder \\ul Under0\\ul0  afterunder0\\par "
                           "\\qc Centred\\par Stillcentred\\par\\pard Left\\par \\qr Right\\par\\ql Left2}";
    QTextDocument doc;
    ReadRtf(rtf, doc);
    // The order of the words in the text keeps these lookups unambiguous: "Under" is met before
    // "Under0", and "afterunder" before "afterunder0".
    struct Case {
        const char* on;
        const char* off;
        std::function<bool(const QTextCharFormat&)> shows;
    } cases[] = {
        {"Bold", "afterbold", [](const QTextCharFormat& f) { return f.fontWeight() == QFont::Bold; }},
        {"Italic", "afteritalic", [](const QTextCharFormat& f) { return f.fontItalic(); }},
        {"Under", "afterunder", [](const QTextCharFormat& f) { return f.fontUnderline(); }},
        {"Under0", "afterunder0", [](const QTextCharFormat& f) { return f.fontUnderline(); }},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.shows(FormatOf(doc, QString::fromLatin1(c.on)))) << c.on;
        EXPECT_FALSE(c.shows(FormatOf(doc, QString::fromLatin1(c.off)))) << c.off;
    }
    // Alignment belongs to paragraphs: it lasts until \pard or another one.
    auto alignment = [&](const char* word) {
        // Whole-word matching keeps "Left" from matching "Left2", and case-sensitive matching is
        // used alongside it. The returned cursor lies in the paragraph of the word, so its block
        // format carries the alignment.
        return doc
            .find(QString::fromLatin1(word), 0, QTextDocument::FindCaseSensitively | QTextDocument::FindWholeWords)
            .blockFormat()
            .alignment();
    };
    EXPECT_EQ(alignment("Centred"), Qt::AlignHCenter);
    // No alignment word precedes this paragraph: \par starts it with the settings of the one
    // before.
    EXPECT_EQ(alignment("Stillcentred"), Qt::AlignHCenter);
    // The mask leaves vertical alignment bits out of the comparison.
    EXPECT_EQ(alignment("Left") & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(alignment("Right") & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(alignment("Left2") & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

// The name becomes the last part of the test's name, so it must be unique within its suite and
// hold only characters GoogleTest accepts there, hence no spaces.
struct TextCase {
    const char* name;
    QByteArray rtf;
    QString text;
};

class RtfTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(RtfTextTest, ReadsTheText) { EXPECT_EQ(RawText(GetParam().rtf), GetParam().text); }

// Escapes, Unicode with its stand-in characters, and the words that are characters.
INSTANTIATE_TEST_SUITE_P(
    Characters, RtfTextTest,
    ::testing::Values(TextCase{"Cp1252Escape", "{\\rtf1 \\'b1 5%}", QStringLiteral(u"\u00B1 5%")},
                      TextCase{"Cp1252High", "{\\rtf1 \\'80\\'93x\\'94}", QStringLiteral(u"\u20AC\u201Cx\u201D")},
                      TextCase{"RawHighByte", "{\\rtf1 caf\xe9}", QStringLiteral(u"caf\u00E9")},
                      TextCase{"UnicodeDefaultSkip", "{\\rtf1 \\u8364?x}", QStringLiteral(u"\u20ACx")},
                      TextCase{"UnicodeSkipTwo", "{\\rtf1\\uc2 \\u8364ab c}", QStringLiteral(u"\u20AC c")},
                      TextCase{"UnicodeSkipNone", "{\\rtf1\\uc0 \\u8364 x}", QStringLiteral(u"\u20ACx")},
                      TextCase{"UnicodeNegative", "{\\rtf1 \\u-3913?}", QStringLiteral(u"\uF0B7")},
                      TextCase{"UnicodeSkipsAnEscape", "{\\rtf1 \\u8364\\'80x}", QStringLiteral(u"\u20ACx")},
                      TextCase{"UnicodeSkipEndsWithGroup", "{\\rtf1 {\\uc3\\u8364 a}b}", QStringLiteral(u"\u20ACb")},
                      TextCase{"UnicodeSkipIsPerGroup", "{\\rtf1 {\\uc2 x}\\u8364?y}", QStringLiteral(u"x\u20ACy")},
                      TextCase{"SurrogatePair", "{\\rtf1 \\u-10179?\\u-8704?}", QStringLiteral(u"\U0001F600")},
                      TextCase{"UnicodeControlCharacterDropped", "{\\rtf1 a\\u12?\\u10?b}", QStringLiteral("ab")},
                      TextCase{"LoneSurrogate", "{\\rtf1 a\\u-10179?b}", QStringLiteral(u"a\uFFFDb")},
                      TextCase{"Emdash", "{\\rtf1 a \\emdash  b}", QStringLiteral(u"a \u2014 b")},
                      TextCase{"Symbols", "{\\rtf1 \\{\\}\\\\a\\~b\\-c}", QStringLiteral(u"{}\\a\u00A0bc")},
                      TextCase{"LineBreakAndTab", "{\\rtf1 a\\line b\\tab c}", QStringLiteral(u"a\u2028b\tc")},
                      TextCase{"SourceLineBreaksAreNoText", "{\\rtf1 a\r\nb\\par\r\nc}", QStringLiteral(u"ab\u2029c")}),
    [](const auto& info) { return std::string(info.param.name); });

// Destinations whose content is not text.
INSTANTIATE_TEST_SUITE_P(
    Destinations, RtfTextTest,
    ::testing::Values(
        TextCase{"Ignorable", "{\\rtf1{\\*\\generator Writer 1.0;}Hi}", QStringLiteral("Hi")},
        TextCase{"IgnorableNested", "{\\rtf1{\\*\\unknown {nested {deeper}} text}ok}", QStringLiteral("ok")},
        TextCase{"StylesheetAndInfo", "{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}Body}",
                 QStringLiteral("Body")},
        TextCase{"Tables", "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}Text}",
                 QStringLiteral("Text")},
        TextCase{"PictureWithBinary", "{\\rtf1 {\\pict\\bin4 {}}x}after}", QStringLiteral("after")},
        TextCase{"UnknownWordsIgnored", "{\\rtf1\\foo12 a\\bar b}", QStringLiteral("ab")}),
    [](const auto& info) { return std::string(info.param.name); });

struct BrokenCase {
    const char* name;
    QByteArray rtf;
    QString shows;  // text that must be read in spite of the damage
};

class RtfBrokenTest : public ::testing::TestWithParam<BrokenCase> {};

// Containment is enough here, since what remains around the damage is not laid down by the case.
// The raw text is printed on failure to show what was read.
TEST_P(RtfBrokenTest, ShowsWhatItCouldRead)
{
    QTextDocument doc;
    ReadRtf(GetParam().rtf, doc);
    EXPECT_TRUE(doc.toRawText().contains(GetParam().shows)) << doc.toRawText().toStdString();
}

// Nested(2, "x", true) gives "{{x}}"; with close false it gives "{{x", leaving every group open at
// the end of the input.
QByteArray Nested(int depth, const QByteArray& inner, bool close)
{
    return QByteArray(depth, '{') + inner + (close ? QByteArray(depth, '}') : QByteArray());
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, RtfBrokenTest,
    ::testing::Values(BrokenCase{"ExtraClosingBraces", "}}{\\rtf1 abc}}}def", QStringLiteral("abcdef")},
                      BrokenCase{"MissingClosingBrace", "{\\rtf1{\\b bold", QStringLiteral("bold")},
                      BrokenCase{"HugeParameters",
                                 "{\\rtf1\\fs99999999999999999999999999 big\\cf-99999999999999999999 col"
                                 "\\uc99999999999999999999 \\f123456789012345678 ok}",
                                 QStringLiteral("bigcolok")},
                      BrokenCase{"HugeUnicode", "{\\rtf1 \\u99999999999999999999?x}", QStringLiteral(u"\uFFFDx")},
                      BrokenCase{"HugeColourComponents",
                                 "{\\rtf1{\\colortbl\\red999999999999\\green-5\\blue7;}\\cf0 c}", QStringLiteral("c")},
                      BrokenCase{"CutInControlWord", "{\\rtf1 abc\\pa", QStringLiteral("abc")},
                      BrokenCase{"CutAfterBackslash", "{\\rtf1 abc\\", QStringLiteral("abc")},
                      BrokenCase{"CutInHexEscape", "{\\rtf1 abc\\'4", QStringLiteral("abc")},
                      BrokenCase{"CutInParameter", "{\\rtf1 abc\\fs-", QStringLiteral("abc")},
                      BrokenCase{"CutInUnicodeFallback", "{\\rtf1 a\\uc1\\u8364", QStringLiteral(u"a\u20AC")},
                      BrokenCase{"BinaryPastTheEnd", "{\\rtf1 abc\\bin999999999 xyz", QStringLiteral("abc")},
                      BrokenCase{"BadHexDigits", "{\\rtf1 a\\'zzb}", QStringLiteral("azzb")},
                      BrokenCase{"NotRtfAtAll", "just words", QStringLiteral("just words")},
                      BrokenCase{"Nested100000", Nested(100000, "deep", true) + "after", QStringLiteral("deepafter")},
                      BrokenCase{"Nested100000NeverClosed", Nested(100000, "\\b deep\\par more", false),
                                 QStringLiteral(u"deep\u2029more")},
                      BrokenCase{"DeepStateChangesIgnored", Nested(5000, "{\\*\\x hidden}shown", true),
                                 QStringLiteral("shown")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RtfReaderTest, EveryByteValueIsSurvived)
{
    QByteArray all;
    // As 37 is odd, b * 37 modulo 256 visits each byte value once per round: round 0 runs 0, 37,
    // 74 and so on, and each later round starts one higher. The 64 rounds give 16384 bytes, with
    // braces and backslashes falling among arbitrary neighbours.
    for (int round = 0; round < 64; ++round)
        for (int b = 0; b < 256; ++b)
            all += static_cast<char>((b * 37 + round) & 0xFF);
    QTextDocument doc;
    // Appending a QByteArray keeps its zero bytes, where a C string would stop at the first one.
    // The opening group has no closing brace of its own.
    ReadRtf("{\\rtf1 start " + all, doc);
    EXPECT_TRUE(doc.toRawText().startsWith(QStringLiteral("start")));
}

// The same document is read into twice, so text left from the first reading would show up before
// or after "second".
TEST(RtfReaderTest, ReadingAgainReplacesTheContent)
{
    QTextDocument doc;
    ReadRtf("{\\rtf1 first}", doc);
    ReadRtf("{\\rtf1 second}", doc);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("second"));
}

TEST(RichEditTest, LoadsRtfIntoAReadOnlyBox)
{
    TRichEdit rich(nullptr);
    // Read-only is set before loading to show that it bars the user's edits, not the program's own
    // text.
    rich.SetReadOnly(true);
    rich.SetColor(0x00DDDDDD);
    // The colour table opens with a semicolon, which makes entry 0 empty and red entry 1, the one
    // \cf1 picks.
    rich.LoadRtf("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}{\\cf1 red} text\\par two}");
    EXPECT_EQ(rich.findChild<QTextEdit*>()->toPlainText(), QStringLiteral("red text\ntwo"));
    auto* editor = rich.findChild<QTextEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isReadOnly());
    EXPECT_EQ(editor->palette().color(QPalette::Base), QColor(0xDD, 0xDD, 0xDD));
    EXPECT_EQ(FormatOf(*editor->document(), QStringLiteral("red")).foreground().color(), QColor(255, 0, 0));
    // Loading must leave the cursor at the start, not behind the last text inserted.
    EXPECT_EQ(editor->textCursor().position(), 0);
}

}  // namespace
