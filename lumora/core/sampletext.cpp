/*
 * Widens and compares sample text that is held either as Latin-1 bytes or as UTF-16. Two narrow
 * texts are compared byte by byte; as soon as one is wide, visit hands both to Qt in the form they
 * are held, so neither is copied.
 */
#include "sampletext.h"

#include <algorithm>
#include <cstring>

namespace lumora {

QStringView SampleText::widen(QString &buffer) const
{
    if (m_wide)
        return utf16();
    // The buffer only grows, so one buffer can serve many lines; the returned view is cut to
    // m_size and hides what a longer line left behind.
    if (buffer.size() < m_size)
        buffer.resize(m_size);
    char16_t *out = reinterpret_cast<char16_t *>(buffer.data());
    const auto *in = static_cast<const unsigned char *>(m_data);
    for (qsizetype i = 0; i < m_size; ++i)
        out[i] = in[i];
    return QStringView(out, m_size);
}

int SampleText::compare(SampleText other) const noexcept
{
    if (!m_wide && !other.m_wide) {
        // Latin-1 bytes compare as their characters do.
        const int c = std::memcmp(m_data, other.m_data, size_t(std::min(m_size, other.m_size)));
        if (c != 0)
            return c < 0 ? -1 : 1;
        return m_size < other.m_size ? -1 : m_size > other.m_size ? 1 : 0;
    }
    const int c = visit([other](auto a) { return other.visit([a](auto b) { return a.compare(b); }); });
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool operator==(SampleText a, SampleText b) noexcept
{
    if (a.m_size != b.m_size)
        return false;
    if (!a.m_wide && !b.m_wide)
        return a.m_size == 0 || std::memcmp(a.m_data, b.m_data, size_t(a.m_size)) == 0;
    return a.visit([b](auto x) { return b.visit([x](auto y) { return x == y; }); });
}

} // namespace lumora
