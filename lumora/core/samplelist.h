#pragma once

// The list of sample lines (RawData). Years of samples are millions of short
// lines, so they are not kept as one string each: their characters lie back
// to back in large blocks, one byte each (see SampleText), and the list keeps
// where each line starts and how long it is, in eight bytes. A line is read
// as a SampleText into its block. A line that is changed in place, one
// longer than 65,534 characters and one that holds a character beyond
// U+00FF are kept as a string of their own.
//
// The list is implicitly shared like Qt's containers: a copy is cheap, and
// the first change of a shared list gives it storage of its own. The blocks
// themselves are never written where a line already lies, so copies share
// them; only the list that owns the last block's free room writes into it.

#include "sampletext.h"

#include <QLatin1StringView>
#include <QSharedData>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <deque>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

namespace lumora {

class SampleList {
public:
    class const_iterator;
    class iterator;

    SampleList();
    SampleList(const QStringList &lines); // NOLINT: a plain list of lines is a sample list
    SampleList(std::initializer_list<QString> lines);
    SampleList &operator=(const QStringList &lines);
    SampleList &operator=(std::initializer_list<QString> lines);

    // A copy as a plain list of strings (tests, small lists).
    QStringList toStringList() const;
    operator QStringList() const { return toStringList(); } // NOLINT

    qsizetype size() const { return qsizetype(d->spans.size()); }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return d->spans.empty(); }
    bool empty() const { return isEmpty(); }
    void clear();
    void reserve(qsizetype lines);

    // Line i, valid until the list changes.
    SampleText view(qsizetype i) const
    {
        const quint64 span = d->spans[size_t(i)];
        const auto length = qsizetype(span & kLengthMask);
        if (length == kOwnLine)
            return SampleText(QStringView(d->ownLines[size_t(span >> kPositionShift)]));
        const quint64 position = span >> kPositionShift;
        return SampleText(
            QLatin1StringView(d->blocks[size_t(position >> kOffsetBits)].get() + (position & kOffsetMask), length));
    }
    SampleText at(qsizetype i) const { return view(i); }
    SampleText operator[](qsizetype i) const { return view(i); }
    SampleText first() const { return view(0); }
    SampleText last() const { return view(size() - 1); }

    // Line i as a string that may be changed in place; the line is kept as a
    // string of its own from then on. For the few lines that are changed:
    // reading goes through the const accessors.
    QString &operator[](qsizetype i);
    QString &first() { return (*this)[0]; }
    QString &last() { return (*this)[size() - 1]; }

    // A line of more than 2^31 characters throws suite::Error (appending,
    // inserting and replacing alike).
    void append(QStringView line);
    void append(const QString &line) { append(QStringView(line)); }
    // One byte a character, as a Latin-1 line is kept.
    void append(QLatin1StringView line);
    void append(SampleText line);
    // For a line built where the list keeps it: appendRoom gives room for a
    // line of up to maxLength characters, one byte each, which the caller
    // writes there; appendWritten(length) then appends the line of the first
    // length bytes. Nothing else may happen to the list in between.
    char *appendRoom(qsizetype maxLength);
    void appendWritten(qsizetype length);
    // Appends the lines of another list; from an rvalue its blocks are taken
    // over, not copied.
    void append(const SampleList &other);
    void append(SampleList &&other);
    SampleList &operator<<(QStringView line)
    {
        append(line);
        return *this;
    }
    SampleList &operator<<(const QString &line)
    {
        append(QStringView(line));
        return *this;
    }
    SampleList &operator<<(const SampleList &other)
    {
        append(other);
        return *this;
    }
    // Lines [pos, pos + length) (to the end for -1), sharing this list's blocks.
    SampleList mid(qsizetype pos, qsizetype length = -1) const;
    void insert(qsizetype i, QStringView line);
    void insert(qsizetype i, const QString &line) { insert(i, QStringView(line)); }
    void replace(qsizetype i, QStringView line);
    void replace(qsizetype i, const QString &line) { replace(i, QStringView(line)); }
    void replace(qsizetype i, SampleText line);
    void removeAt(qsizetype i);
    void removeLast() { removeAt(size() - 1); }
    void removeFirst() { removeAt(0); }

    const_iterator begin() const;
    const_iterator end() const;
    const_iterator cbegin() const;
    const_iterator cend() const;
    iterator begin();
    iterator end();
    iterator erase(iterator first, iterator last);

    // What a list's lines are, for figures worked out from them: lists of one
    // stamp hold the same lines. A list that only grew by appends since a
    // stamp keeps its identity and edits, with more lines.
    struct Stamp {
        quint64 identity = 0; // the storage, new with every list and every copy made to change
        quint64 edits = 0;    // changes other than appends
        qsizetype lines = 0;
        friend bool operator==(const Stamp &, const Stamp &) = default;
    };
    Stamp stamp() const { return Stamp{d->identity, d->edits, size()}; }

    friend bool operator==(const SampleList &a, const SampleList &b);
    friend bool operator==(const SampleList &a, const QStringList &b);
    friend bool operator==(const QStringList &a, const SampleList &b) { return b == a; }
    friend bool operator!=(const SampleList &a, const SampleList &b) { return !(a == b); }
    friend bool operator!=(const SampleList &a, const QStringList &b) { return !(a == b); }
    friend bool operator!=(const QStringList &a, const SampleList &b) { return !(b == a); }

private:
    // A line's place: its length in the low 16 bits, above them its
    // position, the block's index and the offset in the block. A line of
    // its own has the length kOwnLine and its index in ownLines as position.
    static constexpr int kPositionShift = 16;
    static constexpr quint64 kLengthMask = 0xFFFF;
    static constexpr qsizetype kOwnLine = 0xFFFF;
    static constexpr int kOffsetBits = 21; // blocks hold at most 2 MB
    static constexpr quint64 kOffsetMask = (quint64(1) << kOffsetBits) - 1;

    // The places of years of samples take megabytes. Room reserved for
    // many lines (a reading's parts and the list they join into) is asked of
    // the system in huge pages where it offers them, so that filling it
    // costs a few page faults instead of thousands. Copies and pieces of a
    // list take their room as usual: a huge page is resident whole, and
    // pieces come and go (a view walks the samples piece by piece).
    static void *allocatePlaces(size_t bytes, bool hugePages);
    static void freePlaces(void *places, size_t bytes, bool hugePages);
    template <class T>
    struct PlaceAllocator {
        using value_type = T;
        using propagate_on_container_move_assignment = std::true_type;
        using propagate_on_container_swap = std::true_type;
        PlaceAllocator() = default;
        explicit PlaceAllocator(bool hugePages) : hugePages(hugePages) {}
        template <class U>
        PlaceAllocator(const PlaceAllocator<U> &other) // NOLINT: allocators convert implicitly
            : hugePages(other.hugePages)
        {
        }
        T *allocate(size_t n) { return static_cast<T *>(allocatePlaces(n * sizeof(T), hugePages)); }
        void deallocate(T *places, size_t n) { freePlaces(places, n * sizeof(T), hugePages); }
        PlaceAllocator select_on_container_copy_construction() const { return PlaceAllocator(); }
        friend bool operator==(const PlaceAllocator &a, const PlaceAllocator &b) { return a.hugePages == b.hugePages; }
        bool hugePages = false;
    };

    struct Data : QSharedData {
        Data() = default;
        // A copy shares the blocks but not the free room of the last one:
        // the list it was copied from may still write there. It is storage
        // of its own, with an identity of its own.
        Data(const Data &other) : QSharedData(other), spans(other.spans), blocks(other.blocks), ownLines(other.ownLines)
        {
        }
        quint64 identity = newIdentity();
        quint64 edits = 0;
        std::vector<quint64, PlaceAllocator<quint64>> spans;
        std::vector<std::shared_ptr<char[]>> blocks;
        quint32 roomUsed = 0; // bytes used of the last block's room
        quint32 roomSize = 0; // room of the last block this list may write into
        std::deque<QString> ownLines;
        std::vector<char> longLine; // room of appendRoom for a line too long for a block
    };

    static quint64 newIdentity();
    quint64 store(QStringView line);
    quint64 storeBytes(const char *bytes, qsizetype length);
    // Room for n bytes at the end of the last block, which commit(n) then
    // takes for a line.
    char *room(quint32 n);
    quint64 commit(quint32 n);
    // Ends the list's writing into its last block.
    void giveUpRoom();
    quint64 storeOwn(QString line);

    QSharedDataPointer<Data> d;
};

class SampleList::const_iterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = SampleText;
    using difference_type = qsizetype;
    using pointer = void;
    using reference = SampleText;

    const_iterator() = default;
    const_iterator(const SampleList *list, qsizetype i) : m_list(list), m_i(i) {}
    SampleText operator*() const { return m_list->view(m_i); }
    SampleText operator[](qsizetype n) const { return m_list->view(m_i + n); }
    const_iterator &operator++()
    {
        ++m_i;
        return *this;
    }
    const_iterator operator++(int) { return const_iterator(m_list, m_i++); }
    const_iterator &operator--()
    {
        --m_i;
        return *this;
    }
    const_iterator operator--(int) { return const_iterator(m_list, m_i--); }
    const_iterator &operator+=(qsizetype n)
    {
        m_i += n;
        return *this;
    }
    const_iterator &operator-=(qsizetype n)
    {
        m_i -= n;
        return *this;
    }
    friend const_iterator operator+(const_iterator it, qsizetype n) { return it += n; }
    friend const_iterator operator+(qsizetype n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, qsizetype n) { return it -= n; }
    friend qsizetype operator-(const const_iterator &a, const const_iterator &b) { return a.m_i - b.m_i; }
    friend bool operator==(const const_iterator &a, const const_iterator &b) { return a.m_i == b.m_i; }
    friend auto operator<=>(const const_iterator &a, const const_iterator &b) { return a.m_i <=> b.m_i; }

private:
    const SampleList *m_list = nullptr;
    qsizetype m_i = 0;
};

// Iterates lines as strings that may be changed in place (see operator[]).
class SampleList::iterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = QString;
    using difference_type = qsizetype;
    using pointer = QString *;
    using reference = QString &;

    iterator() = default;
    iterator(SampleList *list, qsizetype i) : m_list(list), m_i(i) {}
    QString &operator*() const { return (*m_list)[m_i]; }
    QString *operator->() const { return &(*m_list)[m_i]; }
    QString &operator[](qsizetype n) const { return (*m_list)[m_i + n]; }
    iterator &operator++()
    {
        ++m_i;
        return *this;
    }
    iterator operator++(int) { return iterator(m_list, m_i++); }
    iterator &operator--()
    {
        --m_i;
        return *this;
    }
    iterator operator--(int) { return iterator(m_list, m_i--); }
    iterator &operator+=(qsizetype n)
    {
        m_i += n;
        return *this;
    }
    iterator &operator-=(qsizetype n)
    {
        m_i -= n;
        return *this;
    }
    friend iterator operator+(iterator it, qsizetype n) { return it += n; }
    friend iterator operator+(qsizetype n, iterator it) { return it += n; }
    friend iterator operator-(iterator it, qsizetype n) { return it -= n; }
    friend qsizetype operator-(const iterator &a, const iterator &b) { return a.m_i - b.m_i; }
    friend bool operator==(const iterator &a, const iterator &b) { return a.m_i == b.m_i; }
    friend auto operator<=>(const iterator &a, const iterator &b) { return a.m_i <=> b.m_i; }
    qsizetype index() const { return m_i; }

private:
    SampleList *m_list = nullptr;
    qsizetype m_i = 0;
};

// The lines of a text file (UTF-8, or Latin-1 when it is no valid UTF-8;
// lines end at CR, LF or CR LF), as suite::readTextLines reads them, without
// a string per line on the way. Throws FileError.
SampleList readSampleLines(const QString &path);

// Whether a line of a file is one the caller takes; when it is not and why
// is given, the reason is written there. It is asked on several threads at
// once.
using SampleLineCheck = std::function<bool(SampleText line, QString *why)>;

// The lines of a file read up to the first line the check refuses.
struct CheckedSampleLines {
    SampleList lines;       // every line when none was refused
    qsizetype refused = -1; // index of the first line refused
    QString why;            // the check's reason for it
};

// Reads the lines as readSampleLines does and asks the check for each; the
// first line refused ends the reading, so a file that is no such list costs
// no more than the lines up to it. Throws FileError.
CheckedSampleLines readSampleLines(const QString &path, const SampleLineCheck &check);

// The lines in UTF-8, each ended by a line feed, as suite::writeTextLines
// writes them.
QByteArray encodeSampleLines(const SampleList &lines);

inline SampleList::const_iterator SampleList::begin() const
{
    return const_iterator(this, 0);
}
inline SampleList::const_iterator SampleList::end() const
{
    return const_iterator(this, size());
}
inline SampleList::const_iterator SampleList::cbegin() const
{
    return begin();
}
inline SampleList::const_iterator SampleList::cend() const
{
    return end();
}
inline SampleList::iterator SampleList::begin()
{
    return iterator(this, 0);
}
inline SampleList::iterator SampleList::end()
{
    return iterator(this, size());
}

} // namespace lumora
