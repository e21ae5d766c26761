#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace suite {

// Encrypts the settings values that must not stand in the settings file in
// clear (account names and passwords) under the installation's key string.
// Every value gets its own random nonce and is padded to a multiple of 64
// bytes, so that neither equal values nor the length of a password show in
// the file. Sealed values are base64 text.
class SecretBox {
public:
    // An empty key string gives a box that cannot seal or open anything.
    explicit SecretBox(const QString &keyString = QString());
    ~SecretBox();
    SecretBox(const SecretBox &other);
    SecretBox &operator=(const SecretBox &other);

    bool hasKey() const { return !m_key.isEmpty(); }

    // Throws Error when the box has no key.
    QString seal(const QString &plain) const;
    // None when the text was not sealed under this key string (another key,
    // damaged or not base64), or when the box has no key.
    std::optional<QString> open(const QString &sealed) const;

private:
    QByteArray m_key;
};

// The installation's key string: the environment variable when it is set and
// not empty, otherwise the first line of the key file; empty when neither is
// there.
QString installationKeyString(const char *environmentVariable, const QString &keyFilePath);

} // namespace suite
