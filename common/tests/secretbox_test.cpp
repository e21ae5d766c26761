/*
 * Checks the sealing of text under a key string and the lookup of that key string. A box without a
 * key string throws when it should seal, while text that cannot be opened gives no value instead
 * of an exception.
 */
#include "errors.h"
#include "secretbox.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace suite;

TEST(SecretBox, SealsAndOpensUnderTheSameKeyStringOnly)
{
    const SecretBox box(QStringLiteral("Abc-123_xyz.Q"));
    for (const QString &plain :
         {QString(), QStringLiteral("geheim"), QStringLiteral("P\u00e4ss w;rd <&> \u20ac"), QString(200, u'x')}) {
        const QString sealed = box.seal(plain);
        // Any text contains the empty one, so the empty plain text is left out of this check.
        EXPECT_FALSE(sealed.contains(plain) && !plain.isEmpty());
        EXPECT_EQ(box.open(sealed), plain);
        EXPECT_FALSE(SecretBox(QStringLiteral("Abc-123_xyz.R")).open(sealed).has_value());
        EXPECT_FALSE(SecretBox().open(sealed).has_value());
    }
}

TEST(SecretBox, HidesEqualValuesAndLengths)
{
    const SecretBox box(QStringLiteral("Test-Key-4711"));
    const QString a = box.seal(QStringLiteral("pw"));
    EXPECT_NE(a, box.seal(QStringLiteral("pw")));
    // These texts of 2 and 22 characters seal to the same size, so the size does not tell them
    // apart.
    EXPECT_EQ(a.size(), box.seal(QStringLiteral("a much longer password")).size());
}

TEST(SecretBox, RejectsDamagedText)
{
    const SecretBox box(QStringLiteral("Test-Key-4711"));
    QString sealed = box.seal(QStringLiteral("secret"));
    // One character is swapped for another of the base64 alphabet, so the text still decodes and
    // only its content is wrong.
    sealed[10] = sealed[10] == u'A' ? u'B' : u'A';
    for (const QString &bad : {sealed, QStringLiteral("not base64 !"), QStringLiteral("c2VjcmV0"), QString()})
        EXPECT_FALSE(box.open(bad).has_value()) << bad.toStdString();
    EXPECT_THROW(SecretBox().seal(QStringLiteral("x")), Error);
}

TEST(SecretBox, InstallationKeyString)
{
    QTemporaryDir dir;
    const QString keyFile = dir.filePath(QStringLiteral("settings.key"));
    const char *var = "SUITE_TEST_SECRETBOX_KEY";
    ::unsetenv(var);
    EXPECT_EQ(installationKeyString(var, keyFile), QString());

    QFile f(keyFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Qw3-rT5_yU7i9\nsecond line\n");
    f.close();
    EXPECT_EQ(installationKeyString(var, keyFile), QStringLiteral("Qw3-rT5_yU7i9"));

    ::setenv(var, "Test-Key-4711", 1);
    // The variable goes before the file. Set but empty, it counts as not set, and the file's first
    // line is used again.
    EXPECT_EQ(installationKeyString(var, keyFile), QStringLiteral("Test-Key-4711"));
    ::setenv(var, "", 1);
    EXPECT_EQ(installationKeyString(var, keyFile), QStringLiteral("Qw3-rT5_yU7i9"));
    ::unsetenv(var);
}
