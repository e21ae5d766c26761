#include "settingsstore.h"

#include "errors.h"

namespace suite {

SettingsStore::SettingsStore(QList<SettingDef> definitions) : m_definitions(std::move(definitions))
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

QString SettingsStore::value(const QString &key) const { return m_values[indexOf(key)]; }

void SettingsStore::setValue(const QString &key, const QString &value) { m_values[indexOf(key)] = value; }

void SettingsStore::resetToDefaults()
{
    m_values.clear();
    for (const SettingDef &d : m_definitions)
        m_values.append(d.defaultValue);
}

} // namespace suite
