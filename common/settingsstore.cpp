#include "settingsstore.h"

#include "convert.h"
#include "errors.h"
#include "filewriter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <sys/stat.h>

namespace suite {

namespace {

const QString kRoot = QStringLiteral("settings");
const QString kSession = QStringLiteral("session");
const QString kProperty = QStringLiteral("property");
const QString kValues = QStringLiteral("values");
const QString kValue = QStringLiteral("value");
const QString kName = QStringLiteral("name");
const QString kKey = QStringLiteral("key");
const QString kEncryption = QStringLiteral("encryption");
const QString kEncoding = QStringLiteral("encoding");
const QString kSecretbox = QStringLiteral("secretbox");
const QString kBase64 = QStringLiteral("base64");

// XML 1.0 cannot hold most control characters, and a parser turns a CR into
// LF; such values are kept as base64 so that they come back as they were.
bool needsEncoding(const QString &text)
{
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x20 || u == 0xFFFE || u == 0xFFFF || ch.isSurrogate())
            return true;
    }
    return false;
}

void writeText(QXmlStreamWriter &xml, const QString &text)
{
    if (needsEncoding(text)) {
        xml.writeAttribute(kEncoding, kBase64);
        xml.writeCharacters(QString::fromLatin1(text.toUtf8().toBase64()));
    } else {
        xml.writeCharacters(text);
    }
}

// A text the store keeps without understanding it (a later version's value,
// a sealed value this key string cannot open) is written back so that a
// parser reads the very same text: a CR goes as a character reference, which
// a parser keeps, where a bare CR would come back as LF.
void writeVerbatim(QXmlStreamWriter &xml, const QString &text)
{
    qsizetype from = 0;
    for (qsizetype cr = text.indexOf(u'\r'); cr >= 0; cr = text.indexOf(u'\r', from)) {
        xml.writeCharacters(text.mid(from, cr - from));
        xml.writeEntityReference(QStringLiteral("#13"));
        from = cr + 1;
    }
    xml.writeCharacters(text.mid(from));
}

bool decodeText(const QString &encoding, const QString &raw, QString &out)
{
    if (encoding.isEmpty()) {
        out = raw;
        return true;
    }
    if (encoding != kBase64)
        return false;
    const auto decoded =
        QByteArray::fromBase64Encoding(raw.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    out = QString::fromUtf8(*decoded);
    return true;
}

// A settings file nests three levels deep (settings, values, value), and a
// later version may add a few; a file that nests deeper is no settings file.
// The parser keeps every open element, so a file of millions of nested
// elements would cost memory and time for each: it is refused at this depth.
constexpr int kMaxDepth = 32;

// Skips the element the reader stands on, which lies at the given depth (the
// root at 1); raises an error when something inside nests beyond kMaxDepth.
void skipElement(QXmlStreamReader &xml, int depth)
{
    for (int open = 1; open > 0 && !xml.atEnd();) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (depth + open > kMaxDepth) {
                xml.raiseError(QStringLiteral("elements nested deeper than %1 levels").arg(kMaxDepth));
                return;
            }
            ++open;
        } else if (token == QXmlStreamReader::EndElement) {
            --open;
        }
    }
}

struct RawValue {
    QString key;
    QString text;
    QString encryption;
    QString encoding;
};

struct ParsedFile {
    QMap<QString, QString> session;
    QList<RawValue> values;
};

// Reads the whole file before anything is applied, so that a damaged file
// leaves the defaults untouched. The file is read as far as it is parsed: a
// file refused near its start is not read to its end.
bool parseFile(QIODevice &file, ParsedFile &out, QString &error)
{
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != kRoot) {
        error = xml.hasError() ? xml.errorString() : QStringLiteral("not a settings file");
        return false;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() == kSession) {
            while (xml.readNextStartElement()) {
                if (xml.name() == kProperty) {
                    const QString name = xml.attributes().value(kName).toString();
                    const QString encoding = xml.attributes().value(kEncoding).toString();
                    QString text;
                    if (!decodeText(encoding, xml.readElementText(), text)) {
                        error = QStringLiteral("property \"%1\" cannot be decoded").arg(name);
                        return false;
                    }
                    out.session.insert(name, text);
                } else {
                    skipElement(xml, 3);
                }
            }
        } else if (xml.name() == kValues) {
            while (xml.readNextStartElement()) {
                if (xml.name() == kValue) {
                    RawValue v;
                    v.key = xml.attributes().value(kKey).toString();
                    v.encryption = xml.attributes().value(kEncryption).toString();
                    v.encoding = xml.attributes().value(kEncoding).toString();
                    v.text = xml.readElementText();
                    out.values.append(v);
                } else {
                    skipElement(xml, 3);
                }
            }
        } else {
            skipElement(xml, 2);
        }
    }
    if (xml.hasError()) {
        error = QStringLiteral("%1 in line %2").arg(xml.errorString()).arg(xml.lineNumber());
        return false;
    }
    return true;
}

} // namespace

SettingsStore::SettingsStore(QList<SettingDef> definitions)
    : m_definitions(std::move(definitions)), m_fileName(defaultFileName())
{
    for (int i = 0; i < m_definitions.size(); ++i)
        m_index.insert(m_definitions[i].key, i);
    resetToDefaults();
}

int SettingsStore::indexOf(const QString &key) const
{
    const auto it = m_index.constFind(key);
    if (it == m_index.constEnd())
        throw Error(QStringLiteral("Unknown setting \"%1\"").arg(key));
    return *it;
}

QString SettingsStore::value(const QString &key) const
{
    return m_values[indexOf(key)];
}

void SettingsStore::setValue(const QString &key, const QString &value)
{
    const int i = indexOf(key);
    // A new value replaces a sealed value that this key string could not open.
    if (!value.isEmpty())
        m_unopened.remove(key);
    m_values[i] = value;
}

int SettingsStore::intValue(const QString &key) const
{
    const int i = indexOf(key);
    int v = 0;
    if (tryToInt(m_values[i], v))
        return v;
    return toIntDef(m_definitions[i].defaultValue, 0);
}

void SettingsStore::resetToDefaults()
{
    m_values.clear();
    for (const SettingDef &d : m_definitions)
        m_values.append(d.defaultValue);
    m_unopened.clear();
    m_foreign.clear();
}

QString SettingsStore::defaultFileName()
{
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty() && QCoreApplication::instance())
        name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QDir::homePath() + QStringLiteral("/.") + name;
}

QString SettingsStore::checkedValue(const SettingDef &def, const QString &text, QStringList &messages) const
{
    int v = 0;
    switch (def.form) {
    case ValueForm::Integer:
        if (!tryToInt(text, v)) {
            messages << QStringLiteral("Setting %1: \"%2\" is not an integer; the default %3 applies.")
                            .arg(def.key, text, def.defaultValue);
            return def.defaultValue;
        }
        if (v < def.minimum || v > def.maximum) {
            messages << QStringLiteral("Setting %1: %2 lies outside %3 to %4; the default %5 applies.")
                            .arg(def.key, text)
                            .arg(def.minimum)
                            .arg(def.maximum)
                            .arg(def.defaultValue);
            return def.defaultValue;
        }
        return text;
    case ValueForm::Boolean:
        if (text != QStringLiteral("-1") && text != QStringLiteral("0")) {
            messages << QStringLiteral("Setting %1: \"%2\" is neither -1 nor 0; the default %3 applies.")
                            .arg(def.key, text, def.defaultValue);
            return def.defaultValue;
        }
        return text;
    case ValueForm::Text:
    case ValueForm::List:
        break;
    }
    return text;
}

QStringList SettingsStore::moveAside(const QString &reason)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = m_fileName + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = m_fileName + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    QFile file(m_fileName);
    if (file.rename(target))
        return {QStringLiteral("The settings file \"%1\" could not be read (%2); it was moved to \"%3\" and the "
                               "default settings apply.")
                    .arg(m_fileName, reason, target)};
    // Saving over a file we could neither read nor move would destroy it.
    m_saveBlocked = true;
    return {QStringLiteral("The settings file \"%1\" could not be read (%2) nor moved aside (%3); the default "
                           "settings apply and will not be saved over it.")
                .arg(m_fileName, reason, file.errorString())};
}

QStringList SettingsStore::load()
{
    // The file's values replace those in memory; values the file does not
    // hold stay as they are (a fresh store holds the defaults).
    m_unopened.clear();
    m_foreign.clear();
    m_saveBlocked = false;

    const QFileInfo info(m_fileName);
    if (!info.exists() && !info.isSymLink())
        return {};
    QFile file(m_fileName);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return moveAside(info.isDir() ? QStringLiteral("it is a folder") : file.errorString());
    ParsedFile parsed;
    QString error;
    const bool parsedWhole = parseFile(file, parsed, error);
    if (file.error() != QFileDevice::NoError)
        return moveAside(file.errorString());
    file.close();
    if (!parsedWhole)
        return moveAside(error);

    QStringList messages;
    for (auto it = parsed.session.cbegin(); it != parsed.session.cend(); ++it)
        m_session.insert(it.key(), it.value());
    for (const RawValue &raw : parsed.values) {
        if (!hasKey(raw.key)) {
            m_foreign.append({raw.key, raw.text, raw.encryption, raw.encoding});
            continue;
        }
        const int i = indexOf(raw.key);
        const SettingDef &def = m_definitions[i];
        if (!raw.encryption.isEmpty()) {
            // Never quote a secret's text in a message, sealed or not.
            std::optional<QString> plain;
            if (raw.encryption == kSecretbox)
                plain = m_box.open(raw.text);
            if (plain) {
                m_values[i] = *plain;
            } else {
                m_values[i] = QString();
                m_unopened.insert(raw.key, raw.text);
                messages << (m_box.hasKey()
                                 ? QStringLiteral("Setting %1 could not be decrypted with this installation's key; "
                                                  "it reads as empty.")
                                 : QStringLiteral("Setting %1 is encrypted, but no settings key is available; it "
                                                  "reads as empty."))
                                .arg(def.key);
            }
            continue;
        }
        QString text;
        if (!decodeText(raw.encoding, raw.text, text)) {
            messages << QStringLiteral("Setting %1 cannot be decoded; the default applies.").arg(def.key);
            continue;
        }
        m_values[i] = def.secret ? text : checkedValue(def, text, messages);
    }
    return messages;
}

QStringList SettingsStore::save()
{
    if (m_saveBlocked)
        return {
            QStringLiteral("The settings were not saved: \"%1\" could not be read nor moved aside.").arg(m_fileName)};

    QStringList messages;
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(kRoot);
    xml.writeAttribute(QStringLiteral("format"), QStringLiteral("1"));

    xml.writeStartElement(kSession);
    for (auto it = m_session.cbegin(); it != m_session.cend(); ++it) {
        xml.writeStartElement(kProperty);
        xml.writeAttribute(kName, it.key());
        writeText(xml, it.value());
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement(kValues);
    QStringList unsaved;
    for (int i = 0; i < m_definitions.size(); ++i) {
        const SettingDef &def = m_definitions[i];
        const QString &v = m_values[i];
        if (def.secret && !v.isEmpty() && !m_box.hasKey()) {
            unsaved << def.key;
            continue;
        }
        xml.writeStartElement(kValue);
        xml.writeAttribute(kKey, def.key);
        if (def.secret && v.isEmpty() && m_unopened.contains(def.key)) {
            xml.writeAttribute(kEncryption, kSecretbox);
            writeVerbatim(xml, m_unopened.value(def.key));
        } else if (def.secret && !v.isEmpty()) {
            xml.writeAttribute(kEncryption, kSecretbox);
            xml.writeCharacters(m_box.seal(v));
        } else {
            writeText(xml, v);
        }
        xml.writeEndElement();
    }
    for (const ForeignValue &f : m_foreign) {
        xml.writeStartElement(kValue);
        xml.writeAttribute(kKey, f.key);
        if (f.encryption.isEmpty() && f.encoding.isEmpty()) {
            // A plain value gets the guard the program's own values get.
            writeText(xml, f.text);
        } else {
            if (!f.encryption.isEmpty())
                xml.writeAttribute(kEncryption, f.encryption);
            if (!f.encoding.isEmpty())
                xml.writeAttribute(kEncoding, f.encoding);
            writeVerbatim(xml, f.text);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();

    if (!unsaved.isEmpty())
        messages << QStringLiteral("No settings key is available: %1 were not saved.").arg(unsaved.join(u", "));

    // Owner only, before a byte is written: the file holds account data.
    WriteOptions options;
    options.permissions = S_IRUSR | S_IWUSR;
    writeFileBytes(m_fileName, bytes, options);
    return messages;
}

} // namespace suite
