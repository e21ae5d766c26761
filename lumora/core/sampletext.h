#pragma once

// The text of a sample line, or of a part of it, as the sample list holds
// it. Sample lines are digits, ";", "-" and ":", so the list keeps one byte
// per character (Latin-1): every line whose characters all lie below U+0100,
// which is every line a reader writes and every line of a raw state file
// decoded as UTF-8 or Latin-1 gives. A line of a damaged file that holds a
// character beyond (a "€" decoded from UTF-8) is kept in UTF-16. Either way
// the text is read by characters: it has the characters, the length, the
// comparisons and the conversions of the QString it stands for, and the
// bytes of a Latin-1 text are read in place, without a copy.

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <array>
#include <utility>

namespace lumora {

class SampleText {
public:
    constexpr SampleText() noexcept = default;
    constexpr explicit SampleText(QLatin1StringView text) noexcept
        : m_data(text.data()), m_size(text.size()), m_wide(false)
    {
    }
    explicit SampleText(QStringView text) noexcept : m_data(text.utf16()), m_size(text.size()), m_wide(true) {}

    // Held in UTF-16: a character beyond U+00FF, or a line changed in place.
    bool isWide() const noexcept { return m_wide; }
    // The bytes of a text that is not wide, one per character.
    QLatin1StringView latin1() const noexcept { return QLatin1StringView(static_cast<const char *>(m_data), m_size); }
    const char *bytes() const noexcept { return static_cast<const char *>(m_data); }
    // The characters of a wide text.
    QStringView utf16() const noexcept { return QStringView(static_cast<const char16_t *>(m_data), m_size); }

    // Calls f with the text as a QLatin1StringView or as a QStringView, as
    // it is held: code written once for both reads either in place.
    template <class F>
    decltype(auto) visit(F &&f) const
    {
        return m_wide ? std::forward<F>(f)(utf16()) : std::forward<F>(f)(latin1());
    }

    qsizetype size() const noexcept { return m_size; }
    qsizetype length() const noexcept { return m_size; }
    bool isEmpty() const noexcept { return m_size == 0; }

    QChar at(qsizetype i) const noexcept
    {
        return m_wide ? QChar(static_cast<const char16_t *>(m_data)[i])
                      : QChar(uchar(static_cast<const char *>(m_data)[i]));
    }
    QChar operator[](qsizetype i) const noexcept { return at(i); }
    QChar front() const noexcept { return at(0); }
    QChar back() const noexcept { return at(m_size - 1); }

    // As QStringView's: a count or position out of range gives what it does.
    SampleText left(qsizetype n) const noexcept
    {
        return visit([n](auto v) { return SampleText(v.left(n)); });
    }
    SampleText mid(qsizetype pos, qsizetype n = -1) const noexcept
    {
        return visit([pos, n](auto v) { return SampleText(v.mid(pos, n)); });
    }
    SampleText sliced(qsizetype pos) const noexcept
    {
        return visit([pos](auto v) { return SampleText(v.sliced(pos)); });
    }
    SampleText sliced(qsizetype pos, qsizetype n) const noexcept
    {
        return visit([pos, n](auto v) { return SampleText(v.sliced(pos, n)); });
    }

    qsizetype count(QChar c) const noexcept
    {
        return visit([c](auto v) { return v.count(c); });
    }
    qsizetype indexOf(QChar c, qsizetype from = 0) const noexcept
    {
        return visit([c, from](auto v) { return v.indexOf(c, from); });
    }
    bool contains(QChar c) const noexcept { return indexOf(c) >= 0; }
    bool startsWith(QStringView prefix) const noexcept
    {
        return visit([prefix](auto v) { return v.startsWith(prefix); });
    }

    QString toString() const { return m_wide ? utf16().toString() : QString(latin1()); }
    // The text as UTF-16, for code that reads QStringView: a wide text is
    // handed out as it is, a Latin-1 one is widened into the buffer (so the
    // view lasts until the buffer changes).
    QStringView widen(QString &buffer) const;

    // Compares as the strings compare (by UTF-16 code unit).
    int compare(SampleText other) const noexcept;

    friend bool operator==(SampleText a, SampleText b) noexcept;
    friend bool operator!=(SampleText a, SampleText b) noexcept { return !(a == b); }
    friend bool operator==(SampleText a, QStringView b) noexcept { return a == SampleText(b); }
    friend bool operator!=(SampleText a, QStringView b) noexcept { return !(a == SampleText(b)); }
    friend bool operator==(QStringView a, SampleText b) noexcept { return b == SampleText(a); }
    friend bool operator!=(QStringView a, SampleText b) noexcept { return !(b == SampleText(a)); }
    friend bool operator==(SampleText a, const QString &b) noexcept { return a == SampleText(QStringView(b)); }
    friend bool operator!=(SampleText a, const QString &b) noexcept { return !(a == SampleText(QStringView(b))); }
    friend bool operator==(const QString &a, SampleText b) noexcept { return b == SampleText(QStringView(a)); }
    friend bool operator!=(const QString &a, SampleText b) noexcept { return !(b == SampleText(QStringView(a))); }
    friend bool operator==(SampleText a, const char16_t *b) noexcept { return a == SampleText(QStringView(b)); }
    friend bool operator!=(SampleText a, const char16_t *b) noexcept { return !(a == SampleText(QStringView(b))); }
    friend bool operator==(SampleText a, QLatin1StringView b) noexcept { return a == SampleText(b); }
    friend bool operator!=(SampleText a, QLatin1StringView b) noexcept { return !(a == SampleText(b)); }
    friend bool operator<(SampleText a, SampleText b) noexcept { return a.compare(b) < 0; }

private:
    const void *m_data = nullptr;
    qsizetype m_size = 0;
    bool m_wide = false;
};

// The date part of a sample, the first ten characters of its line, kept by
// value: the walk over the days then reads one compact list instead of
// reaching into the first line of every day again, which another core read.
class DateText {
public:
    DateText() = default;
    explicit DateText(SampleText text) : m_size(quint8(qMin<qsizetype>(text.size(), kLength)))
    {
        for (qsizetype i = 0; i < m_size; ++i) {
            const char16_t c = text.at(i).unicode();
            m_chars[size_t(i)] = c;
            m_bytes[size_t(i)] = char(c);
            m_latin1 = m_latin1 && c < 0x100;
        }
    }
    explicit DateText(QStringView text) : DateText(SampleText(text)) {}
    QStringView view() const { return QStringView(m_chars.data(), m_size); }
    // The same characters as the sample list keeps them, so that they
    // compare with its lines byte for byte.
    SampleText text() const
    {
        return m_latin1 ? SampleText(QLatin1StringView(m_bytes.data(), m_size)) : SampleText(view());
    }

private:
    static constexpr qsizetype kLength = 10;
    std::array<char16_t, kLength> m_chars{};
    std::array<char, kLength> m_bytes{};
    quint8 m_size = 0;
    bool m_latin1 = true;
};

} // namespace lumora
