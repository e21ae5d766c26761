#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace suite {

// One stored value of a program: its key, its default text, and whether the
// value is secret (an account or a password), which the file keeps encrypted.
struct SettingDef {
    QString key;
    QString defaultValue;
    bool secret = false;
};

// The named stored values of a program. Every value is text; booleans are
// "-1" (true) and "0" (false). A key that the program did not define is a
// programming error and throws.
class SettingsStore {
public:
    explicit SettingsStore(QList<SettingDef> definitions);

    const QList<SettingDef> &definitions() const { return m_definitions; }
    bool hasKey(const QString &key) const { return m_index.contains(key); }

    QString value(const QString &key) const;
    void setValue(const QString &key, const QString &value);
    void resetToDefaults();

    bool boolValue(const QString &key) const { return value(key) != QStringLiteral("0") && !value(key).isEmpty(); }
    void setBoolValue(const QString &key, bool on) { setValue(key, on ? QStringLiteral("-1") : QStringLiteral("0")); }

private:
    int indexOf(const QString &key) const;

    QList<SettingDef> m_definitions;
    QHash<QString, int> m_index;
    QList<QString> m_values;
};

} // namespace suite
