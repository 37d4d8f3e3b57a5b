// Every input a fuzz target ever failed on (fuzz/regressions/<target>/, kept
// there by fuzz/run.sh) and every seed of its corpus runs through the target's
// own code here, in every build of the suite: a finding, once fixed, stays
// fixed. The targets' sources are compiled into the suite with their entry
// points renamed (tests/CMakeLists.txt); a target ends the process on a broken
// promise, as it does under the fuzzer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

extern "C" int FuzzOneInput_hexaddress(const uint8_t* data, size_t size);
extern "C" int FuzzOneInput_rtf(const uint8_t* data, size_t size);
extern "C" int FuzzOneInput_layout(const uint8_t* data, size_t size);
extern "C" int FuzzOneInput_jpeg(const uint8_t* data, size_t size);

namespace {
struct Target {
    const char* name;
    int (*run)(const uint8_t*, size_t);
};

// Runs every file of dir through the target; returns how many there were.
int RunAll(const Target& target, const QString& dir)
{
    int n = 0;
    for (const QFileInfo& file : QDir(dir).entryInfoList(QDir::Files, QDir::Name)) {
        SCOPED_TRACE(file.filePath().toStdString());
        QFile f(file.filePath());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        target.run(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
        ++n;
    }
    return n;
}
}  // namespace

TEST(FuzzRegressionTest, EveryKeptFindingAndSeedRunsThroughItsTarget)
{
    const Target targets[] = {
        {"hexaddress", FuzzOneInput_hexaddress},
        {"rtf", FuzzOneInput_rtf},
        {"layout", FuzzOneInput_layout},
        {"jpeg", FuzzOneInput_jpeg},
    };
    const QString root = QStringLiteral(VX_FUZZ_DIR);
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        RunAll(t, root + QStringLiteral("/regressions/") + QLatin1String(t.name));
        // A target without seeds would pass here without running at all.
        EXPECT_GT(RunAll(t, root + QStringLiteral("/corpus/") + QLatin1String(t.name)), 0);
    }
}
