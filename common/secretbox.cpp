/*
 * Turns a key string into a secret key and uses it to encrypt short texts into Base64 and back,
 * with libsodium. The key string comes from an environment variable or the first line of a file,
 * and the constructor hashes it once into the key that sealing and opening share. Sealing pads the
 * UTF-8 text, encrypts it under a fresh random nonce and puts that nonce in front; opening undoes
 * these steps in reverse order. Without a key, sealing throws, while opening gives no value, as it
 * does for text that fails a check.
 */
#include "secretbox.h"

#include "errors.h"

#include <QFile>

#include <sodium.h>

namespace suite {

namespace {

constexpr size_t kPadBlock = 64;

void ensureSodium()
{
    // The static runs sodium_init once, even with several threads; it returns 1 when the library
    // was already set up, hence the test for >= 0.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw Error(QStringLiteral("The encryption library could not be initialised."));
}

// The key string is 13 random printable characters, not a password a person
// chose, so a fast keyed hash is enough to turn it into a key; the hash key
// keeps these keys apart from any other use of the same text.
QByteArray deriveKey(const QString &keyString)
{
    // The text's 31 characters and its closing zero fill the 32 bytes exactly. Changing it changes
    // every derived key, so values sealed before would no longer open.
    static const unsigned char context[crypto_generichash_KEYBYTES] = "suite settings secretbox key v1";
    const QByteArray text = keyString.toUtf8();
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    crypto_generichash(reinterpret_cast<unsigned char *>(key.data()), size_t(key.size()),
                       reinterpret_cast<const unsigned char *>(text.constData()), size_t(text.size()), context,
                       sizeof context);
    return key;
}

} // namespace

SecretBox::SecretBox(const QString &keyString)
{
    if (keyString.isEmpty())
        return;
    ensureSodium();
    m_key = deriveKey(keyString);
}

SecretBox::~SecretBox()
{
    if (!m_key.isEmpty())
        sodium_memzero(m_key.data(), size_t(m_key.size()));
}

SecretBox::SecretBox(const SecretBox &other) : m_key(other.m_key)
{
    m_key.detach();
}

SecretBox &SecretBox::operator=(const SecretBox &other)
{
    // Self-assignment must be skipped, or the wipe below would zero the very key to be copied.
    if (this != &other) {
        if (!m_key.isEmpty())
            sodium_memzero(m_key.data(), size_t(m_key.size()));
        m_key = other.m_key;
        m_key.detach();
    }
    return *this;
}

QString SecretBox::seal(const QString &plain) const
{
    if (!hasKey())
        throw Error(QStringLiteral("No key to encrypt the value with."));
    QByteArray message = plain.toUtf8();
    const size_t unpadded = size_t(message.size());
    // Padding adds at least one byte, so a full block grows by another: 3 bytes become 64, and 64
    // become 128.
    message.resize(qsizetype((unpadded / kPadBlock + 1) * kPadBlock));
    size_t padded = 0;
    if (sodium_pad(&padded, reinterpret_cast<unsigned char *>(message.data()), unpadded, kPadBlock,
                   size_t(message.size()))
        != 0)
        throw Error(QStringLiteral("The value could not be encrypted."));
    message.resize(qsizetype(padded));

    QByteArray out(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + padded), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()), padded, nonce,
                          reinterpret_cast<const unsigned char *>(m_key.constData()));
    sodium_memzero(message.data(), size_t(message.size()));
    return QString::fromLatin1(out.toBase64());
}

std::optional<QString> SecretBox::open(const QString &sealed) const
{
    if (!hasKey())
        return std::nullopt;
    const auto decoded =
        QByteArray::fromBase64Encoding(sealed.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QByteArray &in = *decoded;
    // The least sealed value is 24 bytes of nonce, 16 of authentication tag and one block of 64,
    // so 104. The check also keeps the unsigned subtractions below from wrapping.
    if (size_t(in.size()) < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + kPadBlock)
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(in.constData());
    const size_t cipherLength = size_t(in.size()) - crypto_secretbox_NONCEBYTES;
    QByteArray message(qsizetype(cipherLength - crypto_secretbox_MACBYTES), '\0');
    // The tag is verified before anything is decrypted, so a wrong key or an altered byte ends
    // here.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES, cipherLength, nonce,
                                   reinterpret_cast<const unsigned char *>(m_key.constData()))
        != 0)
        return std::nullopt;
    size_t unpadded = 0;
    if (sodium_unpad(&unpadded, reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()),
                     kPadBlock)
        != 0)
        return std::nullopt;
    QString plain = QString::fromUtf8(message.constData(), qsizetype(unpadded));
    sodium_memzero(message.data(), size_t(message.size()));
    return plain;
}

QString installationKeyString(const char *environmentVariable, const QString &keyFilePath)
{
    const QString fromEnvironment = qEnvironmentVariable(environmentVariable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    QFile file(keyFilePath);
    if (keyFilePath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray line = file.readLine(1024);
    // Only line ends are dropped; other blanks stay part of the key string.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

} // namespace suite
