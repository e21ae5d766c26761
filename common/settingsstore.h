#pragma once

#include "secretbox.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <climits>

namespace suite {

// The text form of a stored value. Integer and boolean values are checked
// when the file is read: one that does not convert, or an integer outside its
// range, takes its default.
enum class ValueForm {
    Text,    // as typed
    Integer, // decimal text
    Boolean, // "-1" (true) or "0" (false)
    List,    // items separated by ";"
};

// One stored value of a program: its key, its default text, whether the value
// is secret (an account or a password, which the file keeps encrypted), its
// form and, for integers, its range.
struct SettingDef {
    QString key;
    QString defaultValue;
    bool secret = false;
    ValueForm form = ValueForm::Text;
    int minimum = INT_MIN;
    int maximum = INT_MAX;
};

// The named stored values of a program and the session properties of its
// window (state and size), kept in a readable XML file. Every value is text;
// booleans are "-1" (true) and "0" (false). A key that the program did not
// define is a programming error and throws.
//
// The store never shows anything itself: load() and save() return the lines
// the program puts into its protocol.
class SettingsStore {
public:
    explicit SettingsStore(QList<SettingDef> definitions);

    const QList<SettingDef> &definitions() const { return m_definitions; }
    bool hasKey(const QString &key) const { return m_index.contains(key); }
    const SettingDef &definition(const QString &key) const { return m_definitions[indexOf(key)]; }

    QString value(const QString &key) const;
    void setValue(const QString &key, const QString &value);
    void resetToDefaults();

    bool boolValue(const QString &key) const { return value(key) != QStringLiteral("0") && !value(key).isEmpty(); }
    void setBoolValue(const QString &key, bool on) { setValue(key, on ? QStringLiteral("-1") : QStringLiteral("0")); }
    // The value as an integer; the default's when the value does not convert.
    int intValue(const QString &key) const;
    void setIntValue(const QString &key, int v) { setValue(key, QString::number(v)); }

    // Named properties of the window (e.g. "WindowState", "Height", "Width"),
    // which the window gets when it is first shown and sets when it closes.
    bool hasSessionProperty(const QString &name) const { return m_session.contains(name); }
    QString sessionProperty(const QString &name, const QString &fallback = QString()) const
    {
        return m_session.value(name, fallback);
    }
    void setSessionProperty(const QString &name, const QString &value) { m_session.insert(name, value); }

    // The file: by default a hidden file in the user's home directory named
    // "." and the program's name.
    static QString defaultFileName();
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &path) { m_fileName = path; }

    // The key string under which secret values are encrypted; without one
    // secret values are neither read nor written.
    void setKeyString(const QString &keyString) { m_box = SecretBox(keyString); }
    bool hasKeyString() const { return m_box.hasKey(); }

    // Reads the file: its values and session properties replace those in
    // memory; the others keep theirs (in a fresh store, the defaults). A file that cannot be read or parsed is moved aside
    // under a new name, never overwritten. Returns the protocol lines.
    QStringList load();
    // Writes the file atomically with mode 0600. Returns the protocol lines;
    // throws FileError when the file cannot be written.
    QStringList save();

private:
    int indexOf(const QString &key) const;
    QString checkedValue(const SettingDef &def, const QString &text, QStringList &messages) const;
    QStringList moveAside(const QString &reason);

    // A value of the file whose key this program does not know (a later
    // version's), written back as it was.
    struct ForeignValue {
        QString key;
        QString text;
        QString encryption;
        QString encoding;
    };

    QList<SettingDef> m_definitions;
    QHash<QString, int> m_index;
    QList<QString> m_values;
    QMap<QString, QString> m_session;
    QString m_fileName;
    SecretBox m_box;
    // Sealed values that could not be opened with the current key string,
    // written back unchanged unless the program sets a new value, so that a
    // missing or replaced key file loses no password.
    QHash<QString, QString> m_unopened;
    QList<ForeignValue> m_foreign;
    bool m_saveBlocked = false;
};

} // namespace suite
