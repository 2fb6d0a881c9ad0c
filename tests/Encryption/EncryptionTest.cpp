/*
 * Checks the encryption helpers against outside references and against themselves. The AES
 * functions are compared with the openssl program, FastEnc with its own inverse and with one fixed
 * stored text. The installation value is tested through code.dat in the user's configuration
 * directory, which the tests write before calling the code or read afterwards. The remaining tests
 * cover the seeded random source and string scrambling.
 */
#include "Common/Paths.h"
#include "Common/Scramble.h"
#include "Encryption/Aes.h"
#include "Encryption/EncCommonAPI.h"
#include "Encryption/PCValue.h"
#include "Encryption/private/Rander.h"
#include "support/Files.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Needs the openssl program on the search path. It pads the last block by itself unless the
// options say "-nopad", which lets a test choose the padding bytes.
QByteArray EncryptWithOpenSsl(const QByteArray& plain, const QByteArray& key, const QStringList& options = {})
{
    QProcess openssl;
    openssl.start("openssl", QStringList{"enc", "-aes-256-cbc", "-K", key.toHex(), "-iv", QString(32, '0')} + options);
    openssl.write(plain);
    // The program reads until its input ends, so without this it would keep waiting and not
    // finish.
    openssl.closeWriteChannel();
    EXPECT_TRUE(openssl.waitForFinished());
    return openssl.readAllStandardOutput();
}

QString CodeFile()
{
    return QGetUserConfDirPath() + "code.dat";
}

} // namespace

TEST(Aes, AgreesWithOpenSslAndAppends)
{
    const QByteArray key(32, 'k');
    EXPECT_FALSE(Ambrel::SetAesKey("short"));
    ASSERT_TRUE(Ambrel::SetAesKey(key));
    // One byte needs padding, 16 fill a block and so gain a whole block of it, and 1599 is one
    // below the length refused in the next test.
    for (const int size : {1, 16, 1599}) {
        const QByteArray plain = EncCommonAPI::RandArray(size);
        // Both calls must add to what the output already holds; mid(4) takes this prefix off again
        // before decrypting.
        QByteArray cipher = "head";
        ASSERT_EQ(Ambrel::AES_Encrypt(plain, cipher), Ambrel::ERR_CODE_OK);
        EXPECT_EQ(cipher, "head" + EncryptWithOpenSsl(plain, key));
        QByteArray back = "head";
        Ambrel::AES_Decrypt(cipher.mid(4), back);
        EXPECT_EQ(back, "head" + plain);
    }
}

TEST(Aes, RefusesImpossibleLengthsAndKeepsABadPadding)
{
    QByteArray out;
    EXPECT_EQ(Ambrel::AES_Encrypt({}, out), 1);
    EXPECT_EQ(Ambrel::AES_Encrypt(QByteArray(1600, 'x'), out), 2);
    // Empty, not a multiple of 16, and one block more than 1600: each leaves the output untouched.
    for (const int size : {0, 17, 1616})
        Ambrel::AES_Decrypt(QByteArray(size, 'x'), out);
    EXPECT_TRUE(out.isEmpty());

    // The last byte should give the padding length. Here it says 3 with just two such bytes
    // present, then 255, then 0. None is valid, so all 16 bytes are returned instead of being cut.
    for (const QByteArray& block : {QByteArray(14, 'x') + "\3\3", QByteArray(16, '\xFF'), QByteArray(16, '\0')}) {
        out.clear();
        Ambrel::AES_Decrypt(EncryptWithOpenSsl(block, Ambrel::kDefaultAesKey, {"-nopad"}), out);
        EXPECT_EQ(out, block);
    }
}

TEST(FastEnc, GivesBackValueAndKeyAtEveryFillerLength)
{
    const std::pair<int, int> textSizes[] = {{1, 56}, {24, 60}, {25, 56}, {27, 56}, {100, 156}};
    for (const auto& [size, textSize] : textSizes) {
        const QByteArray value = EncCommonAPI::RandArray(size);
        QByteArray text, again, data, key;
        ASSERT_EQ(EncCommonAPI::FastEnc(value, "key", text), 0);
        ASSERT_EQ(EncCommonAPI::FastEnc(value, "key", again), 0);
        // Equal input gives a different text each time, so stored texts cannot be compared to find
        // equal values.
        EXPECT_NE(text, again);
        EXPECT_EQ(text.size(), textSize) << size;
        EXPECT_FALSE(text.contains('='));
        ASSERT_EQ(EncCommonAPI::FastUnEnc(text, data, key), 0);
        EXPECT_EQ(data, value);
        EXPECT_EQ(key, "key");
    }
}

TEST(FastEnc, StillReadsAStoredValue)
{
    QByteArray data, key;
    // A fixed text guards the format: a round trip alone would still pass if both directions
    // changed together.
    ASSERT_EQ(EncCommonAPI::FastUnEnc("T99s/tnzHifbuVhIADP6ZMrc8gkpZEZRmGQC+NKwavKYddVjnbJ4VjQS", data, key), 0);
    EXPECT_EQ(data, "secret");
    EXPECT_EQ(key, "key");
    EXPECT_EQ(EncCommonAPI::MD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(FastEnc, RejectsMalformedTextAndKeepsTheKey)
{
    for (const QByteArray& text : {QByteArray(), QByteArray(12, 'A'), QByteArray(20, '!'), QByteArray(56, 'x')}) {
        // On failure the data is emptied but the key keeps its old content, so a caller has to
        // look at the result first.
        QByteArray data = "old", key = "kept";
        EXPECT_EQ(EncCommonAPI::FastUnEnc(text, data, key), -1) << text.constData();
        EXPECT_TRUE(data.isEmpty());
        EXPECT_EQ(key, "kept");
    }
}

TEST(Rander, TheFallBackDrawsFromTheGeneratorItSeeds)
{
    RanderSimple first, second;
    first.Seed(7);
    second.Seed(7);
    const QByteArray bytes = first.Rand(16);
    EXPECT_EQ(second.Rand(16), bytes);
    // The generator moves on with each draw, so a second one from the same object differs.
    EXPECT_NE(first.Rand(16), bytes);
}

TEST(InstallationValue, TheDefaultIsWrittenAndTheSameAfterARestart)
{
    const QByteArray value = EncCommonAPI::GetPCValue();
    EXPECT_EQ(ReadFile(CodeFile()), PCValue::kDefaultValue);
    EXPECT_EQ(value.size(), 40);

    // A fresh object has nothing in memory and must get the value from the file, as a new process
    // would.
    PCValue restarted;
    restarted.Load();
    EXPECT_EQ(restarted.GetValue(), value);
}

TEST(InstallationValue, ATwentyByteFileIsReadOnceAndKeptUntilReset)
{
    const QByteArray stored(20, 'v');
    WriteFile(CodeFile(), stored);
    EncCommonAPI::SavePCValue();
    EXPECT_EQ(EncCommonAPI::GetPCValue(), stored.toBase64());
    WriteFile(CodeFile(), QByteArray(20, 'w'));
    // The value stays in memory after the first read, so changing the file has no effect.
    EXPECT_EQ(EncCommonAPI::GetPCValue(), stored.toBase64());

    EXPECT_TRUE(g_pcValue.Reset(stored.toBase64()));
    EXPECT_EQ(ReadFile(CodeFile()), PCValue::kDefaultValue);
}

TEST(InstallationValue, AFileThatCannotBeOpenedIsLeftAlone)
{
    // Permissions would not stop root.
    WriteFile(CodeFile() + "/inside", "kept");
    EXPECT_EQ(EncCommonAPI::GetPCValue(), PCValue::DefaultValue().toBase64());
    EXPECT_FALSE(g_pcValue.Save());
    EXPECT_EQ(ReadFile(CodeFile() + "/inside"), "kept");
}

TEST(Scramble, AsciiTextComesBack)
{
    for (const QString& text : {QString(), QString("a"), QString("pass word~!").repeated(9)})
        EXPECT_EQ(QUnscrambleString(QScrambleString(text)), text);
    EXPECT_EQ(QScrambleString("a").size(), 12);
}
