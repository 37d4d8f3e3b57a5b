/*
 * Turns RTF bytes into the text and formatting of a QTextDocument in one forward pass. Parse
 * splits the input into braces, control words, control symbols and plain bytes; braces push and
 * pop a State, while words change the top State or put characters into the text. Characters reach
 * EmitUnit, which sends them to a table, to the pending run or nowhere, depending on the current
 * destination. Flush looks up a run's font and colour numbers only as it writes the run, so the
 * tables have to be read before the text that uses them.
 */
#include "RtfReader.h"

#include "Codepage.h"

#include <QTextBlockFormat>
#include <QTextDocument>
#include <algorithm>
#include <climits>
#include <string_view>
#include <unordered_map>

namespace {

// Names what a control word does, not how it is spelled: par, sect, page and row all share one
// value.
enum class Word {
    FontTable,
    ColorTable,
    SkipDest,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Color,
    FontSize,
    Font,
    DefaultFont,
    Plain,
    Pard,
    Par,
    Line,
    Tab,
    UnicodeSkip,
    Unicode,
    Red,
    Green,
    Blue,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    Char,  // a word that stands for one character
};

// ch has a meaning only together with Word::Char.
struct WordInfo {
    Word word;
    char32_t ch = 0;
};

// Built on the first call and shared by later ones. The keys are views of string literals, which
// live as long as the program, so the map holds no text of its own.
const std::unordered_map<std::string_view, WordInfo>& Words()
{
    static const std::unordered_map<std::string_view, WordInfo> words = [] {
        std::unordered_map<std::string_view, WordInfo> w = {
            {"fonttbl", {Word::FontTable}},
            {"colortbl", {Word::ColorTable}},
            {"b", {Word::Bold}},
            {"i", {Word::Italic}},
            {"ul", {Word::Underline}},
            {"ulnone", {Word::UnderlineNone}},
            {"cf", {Word::Color}},
            {"fs", {Word::FontSize}},
            {"f", {Word::Font}},
            {"deff", {Word::DefaultFont}},
            {"plain", {Word::Plain}},
            {"pard", {Word::Pard}},
            {"par", {Word::Par}},
            {"sect", {Word::Par}},
            {"page", {Word::Par}},
            {"row", {Word::Par}},
            {"line", {Word::Line}},
            {"tab", {Word::Tab}},
            {"cell", {Word::Tab}},
            {"uc", {Word::UnicodeSkip}},
            {"u", {Word::Unicode}},
            {"red", {Word::Red}},
            {"green", {Word::Green}},
            {"blue", {Word::Blue}},
            {"ql", {Word::AlignLeft}},
            {"qc", {Word::AlignCenter}},
            {"qr", {Word::AlignRight}},
            {"qj", {Word::AlignJustify}},
            {"emdash", {Word::Char, 0x2014}},
            {"endash", {Word::Char, 0x2013}},
            {"bullet", {Word::Char, 0x2022}},
            {"lquote", {Word::Char, 0x2018}},
            {"rquote", {Word::Char, 0x2019}},
            {"ldblquote", {Word::Char, 0x201C}},
            {"rdblquote", {Word::Char, 0x201D}},
            {"emspace", {Word::Char, 0x2003}},
            {"enspace", {Word::Char, 0x2002}},
        };
        // Destinations whose content is never text to show.
        for (std::string_view d : {"stylesheet", "info",
                                   "pict",       "object",
                                   "objdata",    "header",
                                   "headerl",    "headerr",
                                   "headerf",    "footer",
                                   "footerl",    "footerr",
                                   "footerf",    "footnote",
                                   "annotation", "fldinst",
                                   "themedata",  "colorschememapping",
                                   "listtable",  "listoverridetable",
                                   "rsidtbl",    "generator",
                                   "xmlnstbl",   "latentstyles",
                                   "datastore",  "filetbl",
                                   "revtbl",     "author",
                                   "operator",   "title",
                                   "subject",    "keywords",
                                   "comment",    "doccomm",
                                   "company",    "falt",
                                   "panose",     "nonshppict",
                                   "bkmkstart",  "bkmkend",
                                   "txe",        "xe",
                                   "tc",         "private",
                                   "userprops",  "pgdsctbl",
                                   "template",   "docvar",
                                   "blipuid",    "fchars",
                                   "lchars"})
            w.emplace(d, WordInfo{Word::SkipDest});
        return w;
    }();
    return words;
}

// Plain ASCII tests; the standard isalpha and isdigit are undefined for the negative values a char
// above 0x7F can have.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Returns -1 for anything but a hex digit, which is what ends the digit loop in Parse.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Font names and colour tables this long are not real documents.
constexpr int kMaxFontName = 256;
// Entries past the limit are dropped rather than older ones, so the numbers of the colours already
// kept stay valid.
constexpr size_t kMaxColors = 4096;
}  // namespace

void TRtfReader::Read(const QByteArray& rtf, QTextDocument& doc)
{
    // A new reader for each document, so no table, open group or pending text carries over from
    // the last one.
    TRtfReader reader(doc);
    reader.Parse(rtf);
}

TRtfReader::TRtfReader(QTextDocument& doc) : doc_(doc)
{
    stack_.reserve(64);
    // The bottom State stands for text outside any group. CloseGroup never pops it, so Current()
    // can rely on a stack that is not empty.
    stack_.emplace_back();
}

void TRtfReader::Parse(const QByteArray& rtf)
{
    // Undo is off while the text is built, and the document's own setting returns at the end. The
    // edit block lets the document handle all the insertions as one change.
    const bool undo = doc_.isUndoRedoEnabled();
    doc_.setUndoRedoEnabled(false);
    doc_.clear();
    cursor_ = QTextCursor(&doc_);
    cursor_.beginEditBlock();

    const char* p = rtf.constData();
    const qsizetype n = rtf.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = p[i];
        if (c == '{' || c == '}') {
            // A group boundary ends the characters standing in for a \u.
            skipAfterUnicode_ = 0;
            if (c == '{')
                OpenGroup();
            else
                CloseGroup();
            ++i;
            continue;
        }
        if (c != '\\') {
            ++i;
            // Raw line breaks only wrap the RTF source: they are no text, and they do not count as
            // fallback characters either.
            if (c == '\r' || c == '\n')
                continue;
            if (skipAfterUnicode_ > 0) {
                --skipAfterUnicode_;
                continue;
            }
            const auto b = static_cast<unsigned char>(c);
            if (b == '\t')
                Emit(U'\t');
            else if (b >= 0x20)
                Emit(b >= 0x80 ? Cp1252ToUnicode(b) : char32_t(b));
            continue;
        }

        ++i;  // the backslash
        // Input cut off right after a backslash still goes on to Finish, so the text read so far
        // is shown.
        if (i >= n)
            break;
        const char d = p[i];
        if (IsLetter(d)) {
            const qsizetype start = i;
            while (i < n && IsLetter(p[i]))
                ++i;
            // Control words are at most 32 letters; longer ones are unknown anyway.
            std::string_view word(p + start, static_cast<size_t>(std::min<qsizetype>(i - start, 32)));
            bool negative = false, hasParam = false;
            long long value = 0;
            // The minus belongs to the number only if a digit follows: "\tab-x" is a tab and then
            // the text "-x".
            if (i + 1 < n && p[i] == '-' && IsDigit(p[i + 1])) {
                negative = true;
                ++i;
            }
            while (i < n && IsDigit(p[i])) {
                hasParam = true;
                // Past eleven digits the value is clamped anyway; keep reading
                // digits without letting the number grow.
                if (value < 100000000000LL)
                    value = value * 10 + (p[i] - '0');
                ++i;
            }
            // One space ends the word and is swallowed; a second one is text.
            if (i < n && p[i] == ' ')
                ++i;
            if (negative)
                value = -value;
            const int param = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
            // Tested before the fallback count and before ControlWord, because the data has to be
            // jumped over in any state: a brace byte read as RTF would upset the group stack. A
            // length beyond the end of the input is cut to what remains.
            if (word == "bin") {
                // Raw binary data follows; it may contain anything, braces included.
                if (hasParam && param > 0)
                    i += std::min<qsizetype>(param, n - i);
                continue;
            }
            // A whole control word counts as one fallback character, whatever it would have done.
            if (skipAfterUnicode_ > 0) {
                --skipAfterUnicode_;
                continue;
            }
            ControlWord(word, hasParam, param);
            continue;
        }
        if (d == '\'') {
            ++i;
            int value = 0, digits = 0;
            // "\'e9" gives 14 * 16 + 9 = 233, the Windows-1252 code of é. With fewer than two
            // digits nothing is emitted, and reading goes on at the character that stopped the
            // loop.
            while (digits < 2 && i < n && HexValue(p[i]) >= 0) {
                value = value * 16 + HexValue(p[i]);
                ++i;
                ++digits;
            }
            // Checked only after the digits are consumed, or a dropped escape would leave them
            // behind as text.
            if (skipAfterUnicode_ > 0) {
                --skipAfterUnicode_;
                continue;
            }
            if (digits == 2)
                Emit(Cp1252ToUnicode(static_cast<unsigned char>(value)));
            continue;
        }
        ++i;
        if (skipAfterUnicode_ > 0) {
            --skipAfterUnicode_;
            continue;
        }
        ControlSymbol(d);
    }
    Finish();
    cursor_.endEditBlock();
    doc_.setUndoRedoEnabled(undo);
}

void TRtfReader::OpenGroup()
{
    // Beyond the limit groups are only counted, so memory does not grow with the nesting. The
    // stack starts with one State, so 999 nested groups get their own and the 1000th is the first
    // one counted.
    if (Deep() || static_cast<int>(stack_.size()) >= MaxDepth) {
        ++overflow_;
        return;
    }
    // The copy lets a group inherit everything around it, and popping it undoes whatever the group
    // changed.
    stack_.push_back(stack_.back());
}

void TRtfReader::CloseGroup()
{
    // The counted groups are the innermost, so they close first.
    if (overflow_ > 0) {
        --overflow_;
        return;
    }
    if (stack_.size() <= 1)
        return;  // a closing brace too many
    // Read before the pop, after which the top State is the outer group's.
    const Dest leaving = stack_.back().dest;
    stack_.pop_back();
    // A font entry whose name was not closed by ';' still counts.
    if (leaving == Dest::FontTable && !fontName_.isEmpty()) {
        fonts_[tableFont_] = fontName_.trimmed();
        fontName_.clear();
    }
}

void TRtfReader::ControlWord(std::string_view word, bool hasParam, int param)
{
    auto it = Words().find(word);
    if (it == Words().end())
        return;
    const WordInfo& info = it->second;

    // Words that put characters or paragraph breaks into the text work at any
    // depth; everything that changes the state is ignored in groups nested
    // deeper than the reader keeps.
    switch (info.word) {
    case Word::Char: Emit(info.ch); return;
    case Word::Par: Paragraph(); return;
    case Word::Line: Emit(0x2028); return;
    case Word::Tab: Emit(U'\t'); return;
    case Word::Unicode:
        if (!hasParam)
            return;
        {
            // Negative values are how 16-bit writers store code units above 0x7FFF.
            int v = param < 0 ? param + 65536 : param;
            if (v < 0 || v > 0xFFFF)
                Emit(0xFFFD);
            else if (v >= 0x20 || v == '\t')  // control characters are no text
                EmitUnit(static_cast<char16_t>(v));
            skipAfterUnicode_ = Current().unicodeSkip;
        }
        return;
    default: break;
    }
    // A change made here would land in the State shared with the enclosing group and outlast the
    // group that made it.
    if (Deep())
        return;

    State& st = Current();
    // "\b" and "\b1" switch bold on, "\b0" switches it off.
    const bool on = !hasParam || param != 0;
    switch (info.word) {
    case Word::FontTable: st.dest = Dest::FontTable; return;
    case Word::ColorTable:
        st.dest = Dest::ColorTable;
        colorGiven_ = false;
        red_ = green_ = blue_ = 0;
        return;
    case Word::SkipDest: st.dest = Dest::Skip; return;
    case Word::Bold: st.bold = on; return;
    case Word::Italic: st.italic = on; return;
    case Word::Underline: st.underline = on; return;
    case Word::UnderlineNone: st.underline = false; return;
    case Word::Color: st.color = std::max(0, param); return;
    // Sizes are in half points: "\fs21" is 10.5 pt, and the limits are 1 and 1638 pt. A missing,
    // zero or negative size gives 12 pt.
    case Word::FontSize: st.halfPoints = (hasParam && param > 0) ? std::clamp(param, 2, 3276) : 24; return;
    case Word::Font:
        // Inside the font table the word starts an entry, elsewhere it picks a font. A name not
        // yet ended by ';' is stored under its old number before tableFont_ changes.
        if (st.dest == Dest::FontTable) {
            if (!fontName_.isEmpty())
                fonts_[tableFont_] = fontName_.trimmed();
            fontName_.clear();
            tableFont_ = param;
        } else {
            st.font = param;
        }
        return;
    // Kept outside State, so it holds for the whole document and closing a group does not undo it.
    case Word::DefaultFont: defaultFont_ = param; return;
    case Word::Plain:
        st.bold = st.italic = st.underline = false;
        st.font = -1;
        st.halfPoints = 24;
        st.color = 0;
        return;
    case Word::Pard: st.align = Qt::AlignLeft; return;
    case Word::UnicodeSkip: st.unicodeSkip = std::max(0, param); return;
    case Word::Red:
    case Word::Green:
    case Word::Blue:
        if (st.dest == Dest::ColorTable) {
            const int v = std::clamp(param, 0, 255);
            (info.word == Word::Red ? red_ : info.word == Word::Green ? green_ : blue_) = v;
            colorGiven_ = true;
        }
        return;
    case Word::AlignLeft: st.align = Qt::AlignLeft; return;
    case Word::AlignCenter: st.align = Qt::AlignHCenter; return;
    case Word::AlignRight: st.align = Qt::AlignRight; return;
    case Word::AlignJustify: st.align = Qt::AlignJustify; return;
    default: return;
    }
}

void TRtfReader::ControlSymbol(char c)
{
    switch (c) {
    case '\\':
    case '{':
    case '}': Emit(static_cast<unsigned char>(c)); return;
    case '~': Emit(0x00A0); return;
    case '_': Emit(0x2011); return;
    // For a backslash before CR LF only the CR is taken here; Parse then drops the LF as a raw
    // line break, so one paragraph ends, not two.
    case '\r':
    case '\n': Paragraph(); return;
    case '*':
        // An ignorable destination: none of them holds text we show.
        if (!Deep())
            Current().dest = Dest::Skip;
        return;
    default: return;  // \- optional hyphen, \| \: index marks and the rest
    }
}

void TRtfReader::Emit(char32_t c)
{
    if (c > 0xFFFF) {
        EmitUnit(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        EmitUnit(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        return;
    }
    EmitUnit(static_cast<char16_t>(c));
}

void TRtfReader::EmitUnit(char16_t u)
{
    State& st = Current();
    switch (st.dest) {
    case Dest::Skip: return;
    case Dest::FontTable:
        if (u == u';') {
            fonts_[tableFont_] = fontName_.trimmed();
            fontName_.clear();
        } else if (fontName_.size() < kMaxFontName) {
            fontName_ += QChar(u);
        }
        return;
    case Dest::ColorTable:
        // Only ';' matters here, as the components come in as control words.
        // ";\red255\green0\blue0;" stores no colour as entry 0 and red as entry 1, so "\cf1" gives
        // red text.
        if (u == u';') {
            if (colors_.size() < kMaxColors)
                colors_.push_back(colorGiven_ ? std::optional<QColor>(QColor(red_, green_, blue_)) : std::nullopt);
            colorGiven_ = false;
            red_ = green_ = blue_ = 0;
        }
        return;
    case Dest::Text: break;
    }
    const RunKey key{st.bold, st.italic, st.underline, st.font, st.halfPoints, st.color};
    // Formatting words do not flush; the change is noticed here, at the next character, and the
    // old run is written with its own key before the new one replaces it.
    if (!pending_.isEmpty() && !(key == pendingKey_))
        Flush();
    pendingKey_ = key;
    pending_ += QChar(u);
}

QTextCharFormat TRtfReader::FormatFor(const RunKey& key) const
{
    QTextCharFormat f;
    f.setFontWeight(key.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(key.italic);
    f.setFontUnderline(key.underline);
    f.setFontPointSize(key.halfPoints / 2.0);
    // A negative number stands for the default font. A number missing from the table leaves the
    // family unset.
    auto font = fonts_.find(key.font < 0 ? defaultFont_ : key.font);
    if (font != fonts_.end() && !font->second.isEmpty())
        f.setFontFamilies(QStringList{font->second});
    // An empty entry ("auto") or an index past the table leaves the default colour.
    if (key.color >= 0 && static_cast<size_t>(key.color) < colors_.size() && colors_[key.color])
        f.setForeground(*colors_[key.color]);
    return f;
}

void TRtfReader::Flush()
{
    if (pending_.isEmpty())
        return;
    // Surrogate halves that found no partner would break the document's text.
    for (qsizetype k = 0; k < pending_.size(); ++k) {
        const QChar ch = pending_[k];
        // A proper pair is stepped over as a whole. Halves split between two runs by a change of
        // format are each replaced.
        if (ch.isHighSurrogate() && k + 1 < pending_.size() && pending_[k + 1].isLowSurrogate()) {
            ++k;
            continue;
        }
        if (ch.isSurrogate())
            pending_[k] = QChar(QChar::ReplacementCharacter);
    }
    cursor_.insertText(pending_, FormatFor(pendingKey_));
    pending_.clear();
}

void TRtfReader::Paragraph()
{
    State& st = Current();
    // A paragraph end inside a table or skipped content must not break the visible text.
    if (st.dest != Dest::Text)
        return;
    // The buffered text belongs to the paragraph being ended, so it goes in before insertBlock
    // moves the cursor on.
    Flush();
    QTextBlockFormat bf = cursor_.blockFormat();
    // Alignment is applied when the paragraph ends, so "\qc" counts wherever it stands before
    // "\par".
    bf.setAlignment(st.align);
    cursor_.setBlockFormat(bf);
    const RunKey key{st.bold, st.italic, st.underline, st.font, st.halfPoints, st.color};
    cursor_.insertBlock(bf, FormatFor(key));
}

// The last paragraph may have no "\par" after it, so its text and alignment are applied here. If
// groups were left open, the innermost State kept decides the alignment.
void TRtfReader::Finish()
{
    Flush();
    QTextBlockFormat bf = cursor_.blockFormat();
    bf.setAlignment(Current().align);
    cursor_.setBlockFormat(bf);
}
