// The stored-layout reader: errors name the component and property, values
// are written in declaration order, references resolve after the whole tree.
#include "LayoutReader.h"
#include "BoardHighlight.h"
#include "BoardImage.h"
#include "Colors.h"
#include "ComboBox.h"
#include "Form.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

namespace {
// A form with one handler registered under the name "Clicked". A layout refers to handlers by such
// names, so the tests can bind an event and then read from clicks how often it ran.
class TTestForm : public TForm {
public:
    explicit TTestForm(TComponent* owner) : TForm(owner)
    {
        // The handler is registered in the constructor so that it is already in the table when a
        // test passes Handlers() to the reader. The lambda holds this form's address, so it may be
        // called only while the form lives.
        Handlers().Notify[QStringLiteral("Clicked")] = [this](TObject*) { ++clicks; };
    }
    int clicks = 0;
};

// Puts the given text between the brackets of the children array as it stands. It must therefore
// be zero or more JSON objects separated by commas; nothing is escaped or checked here, so a slip
// in a test's text reaches the reader as malformed JSON.
QByteArray Wrap(const QString& children)
{
    return QStringLiteral(R"({"class":"TForm","name":"F","children":[%1]})").arg(children).toUtf8();
}

// Reads the JSON into a form of its own, so that component names from one call cannot clash with
// those of the next. Only ELayoutError becomes text; another exception type leaves the function
// and fails the calling test.
QString ReadError(const QByteArray& json)
{
    TTestForm form(nullptr);
    try {
        TLayoutReader(&form, form.Handlers()).Read(json);
    } catch (const ELayoutError& e) {
        return QString::fromStdString(e.what());
    }
    // Does not begin with "Layout error", so a layout that is wrongly accepted fails the callers'
    // comparisons as well.
    return QStringLiteral("(no error)");
}
}  // namespace

class LayoutReaderTest : public SeamTest {};

// Some cases show when a step happens. A circle reference to L1, which stands later in the file,
// fails for its kind and not as a missing name, so names are looked up after the siblings exist. A
// second L1 is reported as (unnamed) because it is refused while its name is being set. The colour
// -2147483649 is whole but one below the smallest 32-bit integer, and gets the same message as a
// fraction.
TEST_F(LayoutReaderTest, ErrorsNameTheComponentAndProperty)
{
    struct Case {
        const char* children;
        // The start of the message, not all of it: the case for Left 1.5 stops before the part
        // that quotes the value.
        const char* expected;
    } cases[] = {
        {R"({"class":"TNoSuchThing","name":"X1"})", "Layout error in X1: unknown class TNoSuchThing"},
        {R"({"class":"TLabel","name":"L1","Colour":1})", "Layout error in L1, property Colour: unknown property"},
        {R"({"class":"TLabel","name":"L1","Alignment":"taMiddle"})",
         "Layout error in L1, property Alignment: unknown value \"taMiddle\""},
        {R"({"class":"TLabel","name":"L1","AutoSize":"yes"})",
         "Layout error in L1, property AutoSize: expects true or false, not \"yes\""},
        {R"({"class":"TLabel","name":"L1","Left":1.5})", "Layout error in L1, property Left: expects a whole number"},
        // Every kind of stored value, each with its own expectation.
        {R"({"class":"TLabel","name":"L1","Color":1e300})",
         "Layout error in L1, property Color: expects a whole number, not 1e+300"},
        {R"({"class":"TLabel","name":"L1","Color":-2147483649})",
         "Layout error in L1, property Color: expects a whole number"},
        {R"({"class":"TLabel","name":"L1","Color":"clNoSuch"})",
         "Layout error in L1, property Color: expects a whole number, not \"clNoSuch\""},
        {R"({"class":"TLabel","name":"L1","Caption":5})",
         "Layout error in L1, property Caption: expects a text, not 5"},
        {R"({"class":"TMemo","name":"M1","Lines":["a",1]})",
         "Layout error in M1, property Lines: expects an array of texts, not an array"},
        {R"({"class":"TLabel","name":"L1","Font":[]})",
         "Layout error in L1, property Font: expects an object, not an array"},
        {R"({"class":"TLabel","name":"L1","Alignment":3})",
         "Layout error in L1, property Alignment: expects a name, not 3"},
        {R"({"class":"TLabel","name":"L1","Anchors":"akLeft"})",
         "Layout error in L1, property Anchors: expects an array of names, not \"akLeft\""},
        {R"({"class":"TLabel","name":"L1","Anchors":["akLeft","akWobble"]})",
         "Layout error in L1, property Anchors: unknown value \"akWobble\""},
        {R"({"class":"TButton","name":"B1","OnClick":"Missing"})",
         "Layout error in B1, property OnClick: unknown handler Missing"},
        {R"({"class":"TButton","name":"B1","OnWobble":"Clicked"})",
         "Layout error in B1, property OnWobble: unknown event"},
        {R"({"class":"TBoardImage","name":"I1","First":"Nobody"})",
         "Layout error in I1, property First: no component named Nobody"},
        {R"({"class":"TBoardImage","name":"I1","First":"L1"},{"class":"TLabel","name":"L1"})",
         "Layout error in I1, property First: L1 is not a highlight circle"},
        {R"({"class":"TLabel","name":"L1","Font":{"Style":["fsWobbly"]}})",
         "Layout error in L1, property Font: unknown font style fsWobbly"},
        {R"({"class":"TLabel","name":"L1"},{"class":"TLabel","name":"L1"})",
         "Layout error in (unnamed), property name: A component named L1 already exists"},
        {R"({"class":"TBoardImage","name":"I1","Picture":":/nothing.jpg"})",
         "Layout error in I1, property Picture: Cannot open the picture :/nothing.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(ReadError(Wrap(QString::fromUtf8(c.children))).startsWith(QString::fromUtf8(c.expected)))
            << c.children << "\n -> " << ReadError(Wrap(QString::fromUtf8(c.children))).toStdString();
}

TEST_F(LayoutReaderTest, MalformedDocumentsAreErrors)
{
    EXPECT_TRUE(ReadError("{\"class\":").startsWith("Layout error: "));
    EXPECT_TRUE(ReadError("[]").startsWith("Layout error: the layout is not a JSON object"));
    // The root's class must match the form being filled, and TTestForm counts as a TForm here. The
    // check uses contains because the words stand after the prefix that the reader adds.
    EXPECT_TRUE(ReadError(R"({"class":"TMainForm"})").contains("the layout is for TMainForm, not TForm"));
    EXPECT_TRUE(ReadError(R"({"class":"TForm","children":{}})").contains("children: expects an array"));
}

TEST_F(LayoutReaderTest, WritesPropertiesInDeclarationOrderNotFileOrder)
{
    // AutoSize is declared before Picture: a stored "false" must be in force
    // when the picture arrives, or the panel would take the picture's size.
    TTestForm form(nullptr);
    // The text stores AutoSize last, after Picture, so applying the keys in file order would load
    // the picture too early.
    TLayoutReader(&form, form.Handlers()).Read(Wrap(R"({"class":"TBoardImage","name":"I1","Width":100,"Height":90,
                       "Picture":":/assets/board.jpg","AutoSize":false})"));
    auto* image = dynamic_cast<TBoardImage*>(form.FindComponent(QStringLiteral("I1")));
    ASSERT_NE(image, nullptr);
    // The photograph is 400 by 400, so a panel that had taken its size would not measure 100 by
    // 90.
    EXPECT_EQ(image->Width(), 100);
    EXPECT_EQ(image->Height(), 90);
    // Without this check the two sizes above would also hold if no picture had been loaded.
    EXPECT_EQ(image->Picture().Width(), 400);
}

TEST_F(LayoutReaderTest, BindsEventsAndResolvesForwardReferences)
{
    TTestForm form(nullptr);
    // First names H1, which is a child of I1 and so comes after it in the tree.
    TLayoutReader(&form, form.Handlers()).Read(Wrap(R"({"class":"TBoardImage","name":"I1","First":"H1","children":[
                        {"class":"TBoardHighlight","name":"H1","Title":"A","CreatePopup":false}]},
                      {"class":"TButton","name":"B1","OnClick":"Clicked"})"));
    auto* image = dynamic_cast<TBoardImage*>(form.FindComponent(QStringLiteral("I1")));
    ASSERT_NE(image->First(), nullptr);
    EXPECT_EQ(image->First()->Name(), QStringLiteral("H1"));
    // The click has to travel from the button's OnClick to the form's "Clicked" handler; a count
    // of exactly 1 shows that it was bound once.
    dynamic_cast<TControl*>(form.FindComponent(QStringLiteral("B1")))->Click();
    EXPECT_EQ(form.clicks, 1);
}

namespace {
// A property's value as a component holds it: its bounds, or what its
// meta-object reads.
QVariant ValueOf(TComponent* c, const QString& key)
{
    // The four bounds are asked of the control itself and come first; other keys fall through to
    // the meta-object.
    if (auto* control = dynamic_cast<TControl*>(c)) {
        if (key == QLatin1String("Left"))
            return control->Left();
        if (key == QLatin1String("Top"))
            return control->Top();
        if (key == QLatin1String("Width"))
            return control->Width();
        if (key == QLatin1String("Height"))
            return control->Height();
    }
    QObject* obj = c->MetaObject();
    // A key that cannot be read gives an invalid QVariant. Two of those compare equal, so
    // CheckNoDefaults lists such a key, unless a declared default differs, instead of passing over
    // it.
    return obj ? obj->property(key.toLatin1().constData()) : QVariant();
}

// The node's own values, without its children, events and references: what
// the reader can apply to a component alone.
QJsonObject OwnValues(const QJsonObject& node, const TComponent& fresh)
{
    QJsonObject own;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const QString& key = it.key();
        // The node is read without its neighbours, so a reference would name a component that is
        // not there, and a handler other than "Clicked" would be unknown to TTestForm. Each would
        // end the read with an error. A key counts as an event by its first two letters alone.
        if (key == QLatin1String("children") || key.startsWith(QLatin1String("On")) || fresh.IsReference(key))
            continue;
        own.insert(key, it.value());
    }
    return own;
}

// A property is stored at its default when a fresh component that the reader
// gives the node's values (all of them, since setters depend on one another)
// holds what a component that was given none holds.
void CheckNoDefaults(const QJsonObject& node, bool root, QStringList& found)
{
    const QString cls = node.value(QStringLiteral("class")).toString();
    // The main window's own class adds no properties to a form's.
    const QString made = cls == QLatin1String("TMainForm") ? QStringLiteral("TForm") : cls;
    // Created without an owner, so the unique_ptr deletes it. It is given no values and serves as
    // the baseline for the comparison below.
    std::unique_ptr<TComponent> fresh(TLayoutReader::CreateComponent(made, nullptr));
    // A fatal assertion returns from this call only, so the siblings of a node that fails are
    // still checked.
    ASSERT_NE(fresh, nullptr) << cls.toStdString();
    QJsonObject own = OwnValues(node, *fresh);
    // Replaces the stored class, because the reader refuses a root marked TMainForm for a plain
    // form.
    own.insert(QStringLiteral("class"), made);

    TTestForm host(nullptr);
    TComponent* given = &host;
    if (root) {
        TLayoutReader(&host, host.Handlers()).Read(QJsonDocument(own).toJson());
    } else {
        // Replaces the node's own name with a fixed one, by which the component is found again.
        // The host is new in each call, so the name cannot be taken already.
        own.insert(QStringLiteral("name"), QStringLiteral("Given"));
        TLayoutReader(&host, host.Handlers()).Read(Wrap(QString::fromUtf8(QJsonDocument(own).toJson())));
        given = host.FindComponent(QStringLiteral("Given"));
    }
    ASSERT_NE(given, nullptr) << cls.toStdString();
    for (auto it = own.begin(); it != own.end(); ++it) {
        const QString& key = it.key();
        if (key == QLatin1String("class") || key == QLatin1String("name"))
            continue;
        QVariant start;
        // A declared default takes precedence; only without one does the value held by the fresh
        // component count.
        if (!fresh->DeclaredDefault(key, start))
            start = ValueOf(fresh.get(), key);
        // Compares what the two components hold, not the JSON text, so a value stored as a name
        // needs no translation here. If a fresh label has Left 0, for example, a label L1 that
        // stores "Left": 0 is listed as "L1.Left".
        if (ValueOf(given, key) == start)
            found << node.value(QStringLiteral("name")).toString() + QLatin1Char('.') + key;
    }
    // A node without children yields an empty array, which ends the recursion. Each child is read
    // into a host of its own, outside its real parent.
    for (const QJsonValue& child : node.value(QStringLiteral("children")).toArray())
        CheckNoDefaults(child.toObject(), false, found);
}
}  // namespace

// CheckNoDefaults creates the root under the name TForm, so that class must be registered first.
// It is registered only when a trial creation gives null; the trial component is deleted at once.
TEST_F(LayoutReaderTest, TheMainWindowLayoutStoresNoDefaultValue)
{
    // The layout's root is read as a plain form here.
    if (!std::unique_ptr<TComponent>(TLayoutReader::CreateComponent(QStringLiteral("TForm"), nullptr)))
        TLayoutReader::RegisterClass<TForm>(QStringLiteral("TForm"));
    QFile f(QStringLiteral(":/assets/MainForm.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList found;
    CheckNoDefaults(QJsonDocument::fromJson(f.readAll()).object(), true, found);
    // The whole tree is walked before this check, so one run names every entry found.
    EXPECT_TRUE(found.isEmpty()) << found.join(QStringLiteral(", ")).toStdString();
}

// The three lists differ in what they store: a style without an edit field, a text but no style,
// and nothing at all.
TEST_F(LayoutReaderTest, ListsGetAnEditFieldOnlyWhenTheirStyleHasOne)
{
    TTestForm form(nullptr);
    TLayoutReader(&form, form.Handlers())
        .Read(Wrap(QStringLiteral(
            R"({"class":"TComboBox","name":"Pick","Style":"csDropDownList","Items":["a","b"],"ItemIndex":1},)"
            R"({"class":"TComboBox","name":"Typed","Items":["a","b"],"Text":"free text"},)"
            R"({"class":"TComboBox","name":"Bare"})")));
    auto* pick = dynamic_cast<TComboBox*>(form.FindComponent(QStringLiteral("Pick")));
    auto* typed = dynamic_cast<TComboBox*>(form.FindComponent(QStringLiteral("Typed")));
    auto* bare = dynamic_cast<TComboBox*>(form.FindComponent(QStringLiteral("Bare")));
    ASSERT_TRUE(pick && typed && bare);

    // Never had one: none is waiting to be deleted either.
    ASSERT_NE(pick->findChild<QComboBox*>(), nullptr);
    EXPECT_EQ(pick->findChild<QComboBox*>()->lineEdit(), nullptr);
    EXPECT_TRUE(pick->findChildren<QLineEdit*>().isEmpty());
    EXPECT_EQ(pick->ItemIndex(), 1);
    // Indexes count from zero, so ItemIndex 1 picks the second of "a" and "b".
    EXPECT_EQ(pick->ComboText(), QStringLiteral("b"));

    ASSERT_NE(typed->findChild<QComboBox*>()->lineEdit(), nullptr);
    EXPECT_EQ(typed->ComboText(), QStringLiteral("free text"));
    // "free text" matches neither item, so no item is selected although the text is kept.
    EXPECT_EQ(typed->ItemIndex(), -1);
    QLineEdit* bareField = bare->findChild<QComboBox*>()->lineEdit();
    ASSERT_NE(bareField, nullptr);
    EXPECT_EQ(bare->ItemIndex(), -1);

    // The field made late reports typing like one made with the list.
    int changes = 0;
    // Set after the layout has been read, so that only the key press below can add to the count.
    bare->OnChange = [&changes](TObject*) { ++changes; };
    // No modifier is given, so the key types a small x: one character and one change.
    QTest::keyClick(bareField, Qt::Key_X);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(bare->ComboText(), QStringLiteral("x"));

    // One made in code has its field at once.
    TComboBox inCode(nullptr);
    EXPECT_NE(inCode.findChild<QComboBox*>()->lineEdit(), nullptr);
}
