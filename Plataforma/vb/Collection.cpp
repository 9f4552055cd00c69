#include "vb/Collection.h"

#include "vb/Conversions.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace vb {

namespace {
constexpr int kIndexThreshold = 16;
constexpr int kFirstCapacity = 4;
const QString kCollectionSource = QStringLiteral("Collection");

char32_t asciiFolded(char16_t u)
{
    return u >= u'A' && u <= u'Z' ? char32_t(u + 32) : char32_t(u);
}

char32_t folded(char16_t u)
{
    return u < 0x80 ? asciiFolded(u) : QChar::toCaseFolded(char32_t(u));
}

// Keys equal without case have the same length and the same last unit once folded, unless that
// unit is part of a surrogate pair: a bit of the collection's key mask made of both, 0 for such a
// key (which sets no bit, and is looked for by a scan).
quint32 keyBit(qsizetype n, char16_t last)
{
    if (QChar::isSurrogate(last))
        return 0;
    return quint32(1) << ((quint32(folded(last)) * 7u + quint32(n)) & 31u);
}

// The keys made last in this thread, by where their text lies: the rows of one query give each of
// their items a copy of the same field name, which finds the key made for the first row. Each slot
// holds a count of its key until the thread ends; a key made while it ends takes no slot. Plain
// pointers, so that reading a slot costs no check that the thread's slots were made.
constexpr int kKeySlots = 64;
thread_local void* t_made[kKeySlots];
thread_local bool t_ending = false;

int keySlot(const QChar* p)
{
    const auto a = quintptr(p);
    return int(((a >> 4) ^ (a >> 10)) & (kKeySlots - 1));
}

// How many keys may be kept for the rest of the run: field names and the program's own key texts
// are a few hundred; the bound keeps texts of data given as keys again from piling up. The kept
// keys are listed, so that they stay reachable when no item holds them any more.
constexpr int kMostKept = 16384;
std::atomic<int> g_kept{0};
void* g_keptKeys[kMostKept];
} // namespace

// Only the thread whose slot holds the key keeps it, once.
void Collection::Key::keep(Shared* p) noexcept
{
    if (g_kept.load(std::memory_order_relaxed) >= kMostKept)
        return;
    const int i = g_kept.fetch_add(1, std::memory_order_relaxed);
    if (i >= kMostKept)
        return;
    g_keptKeys[i] = p;
    int c = p->ref.load(std::memory_order_relaxed);
    while (c != kKept && !p->ref.compare_exchange_weak(c, kKept, std::memory_order_relaxed))
        ;
}

const QString& Collection::Key::emptyText() noexcept
{
    static const QString empty;
    return empty;
}

struct Collection::Key::ThreadEnd {
    ~ThreadEnd()
    {
        t_ending = true;
        for (void*& p : t_made)
            release(static_cast<Shared*>(std::exchange(p, nullptr)));
    }
};

Collection::Key::Key(const QString& text)
{
    if (text.isEmpty())
        return;
    void*& slot = t_made[keySlot(text.constData())];
    // A text that shares where this one lies and is as long is this text: the key keeps it alive,
    // so nothing else can lie there while the key is in the slot.
    Shared* p = static_cast<Shared*>(slot);
    if (p && p->text.constData() == text.constData() && p->text.size() == text.size()) {
        // Given again: kept from now on, as long as the bound allows.
        if (p->ref.load(std::memory_order_relaxed) != kKept)
            keep(p);
        acquire(p);
        m_p = p;
        return;
    }
    m_p = new Shared{{1}, text, keyBit(text.size(), text.at(text.size() - 1).unicode()), KeyHash(text)};
    if (t_ending)
        return;
    thread_local ThreadEnd ending;
    (void)ending;
    release(p);
    acquire(m_p);
    slot = m_p;
}

namespace {
// The blocks that hold a shared collection (its counts and itself) are all of one size and made by
// the hundred thousand, one per row read. They are cut from slabs of kSlabBlocks, and a thread keeps
// those it frees for the next ones rather than handing each back to the allocator, whose small free
// blocks all have to be merged again before it hands out a larger one; in slabs of their own, kept
// blocks leave no holes between the texts and lists that the allocator gets back. Slabs are kept for
// the run (as many as collections were alive at once); a thread that ends hands its free blocks to
// the others. Under the address sanitizer a block that is not handed out is poisoned: a use after
// its collection was freed is reported as the allocator's own blocks are.
#if defined(__SANITIZE_ADDRESS__)
void poison(void* p, std::size_t n) noexcept
{
    __asan_poison_memory_region(p, n);
}
void unpoison(void* p, std::size_t n) noexcept
{
    __asan_unpoison_memory_region(p, n);
}
#else
void poison(void*, std::size_t) noexcept {}
void unpoison(void*, std::size_t) noexcept {}
#endif
constexpr int kSlabBlocks = 1024;

struct FreeBlock {
    FreeBlock* next;
};

template <std::size_t Size>
struct BlockPool {
    static constexpr std::size_t kHeader = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    // Each slab starts with a pointer to the slab made before it, so that all stay reachable for a
    // leak checker.
    static inline std::atomic<void*> slabs{nullptr};
    // Free blocks of threads that ended, for the first thread that runs out.
    static inline std::mutex spareMutex;
    static inline FreeBlock* spare = nullptr;
    static thread_local FreeBlock* first; // the thread's free blocks
    static thread_local char* cut;        // the rest of the thread's slab, never handed out yet
    static thread_local int left;
    static thread_local bool ending;
    struct ThreadEnd {
        ~ThreadEnd()
        {
            ending = true;
            const std::lock_guard<std::mutex> lock(spareMutex);
            while (left > 0)
                push(spare, cutOne());
            while (first)
                push(spare, pop(first));
        }
    };

    static void push(FreeBlock*& list, void* p)
    {
        auto* b = static_cast<FreeBlock*>(p);
        unpoison(b, sizeof(FreeBlock));
        b->next = list;
        poison(b, Size);
        list = b;
    }
    static void* pop(FreeBlock*& list)
    {
        FreeBlock* b = list;
        unpoison(b, Size);
        list = b->next;
        return b;
    }
    // The next block of the thread's slab that was never handed out.
    static void* cutOne()
    {
        --left;
        void* p = std::exchange(cut, cut + Size);
        unpoison(p, Size);
        return p;
    }

    static void* allocate()
    {
        if (first)
            return pop(first);
        if (left > 0)
            return cutOne();
        if (!ending) {
            thread_local ThreadEnd end;
            (void)end;
        }
        {
            // An ending thread takes one, any other all there are.
            const std::lock_guard<std::mutex> lock(spareMutex);
            if (spare && ending)
                return pop(spare);
            first = std::exchange(spare, nullptr);
        }
        if (first)
            return pop(first);
        char* slab = static_cast<char*>(::operator new(kHeader + kSlabBlocks * Size));
        void* before = slabs.load(std::memory_order_relaxed);
        do
            *reinterpret_cast<void**>(slab) = before;
        while (!slabs.compare_exchange_weak(before, slab, std::memory_order_release, std::memory_order_relaxed));
        cut = slab + kHeader + Size;
        left = kSlabBlocks - 1;
        poison(cut, std::size_t(left) * Size);
        return slab + kHeader;
    }

    static void deallocate(void* p) noexcept
    {
        if (ending) {
            const std::lock_guard<std::mutex> lock(spareMutex);
            push(spare, p);
            return;
        }
        if (!first) {
            thread_local ThreadEnd end; // a thread that only frees hands its blocks on too
            (void)end;
        }
        push(first, p);
    }
};
template <std::size_t Size>
thread_local FreeBlock* BlockPool<Size>::first = nullptr;
template <std::size_t Size>
thread_local char* BlockPool<Size>::cut = nullptr;
template <std::size_t Size>
thread_local int BlockPool<Size>::left = 0;
template <std::size_t Size>
thread_local bool BlockPool<Size>::ending = false;

// What the shared collections' blocks are asked of: single blocks from the pool of their size.
template <class T>
struct BlockAllocator {
    static_assert(sizeof(T) >= sizeof(FreeBlock) && sizeof(T) % alignof(T) == 0 &&
                  alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    using value_type = T;
    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        if (n == 1)
            return static_cast<T*>(BlockPool<sizeof(T)>::allocate());
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n == 1)
            BlockPool<sizeof(T)>::deallocate(p);
        else
            ::operator delete(p);
    }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept
    {
        return true;
    }
};
} // namespace

CollectionPtr Collection::New()
{
    return std::allocate_shared<Collection>(BlockAllocator<Collection>());
}

Collection::Collection(const Collection& other)
    : m_items(other.m_items), m_keyed(other.m_keyed), m_keyBits(other.m_keyBits)
{
}

Collection& Collection::operator=(const Collection& other)
{
    if (this != &other) {
        m_items = other.m_items;
        m_keyed = other.m_keyed;
        m_keyBits = other.m_keyBits;
        m_index.reset();
    }
    return *this;
}

// Folds as QString::compare with Qt::CaseInsensitive does, unit by unit: a high surrogate as it is,
// the low surrogate after it as the folded code point of the pair, any other unit folded.
size_t Collection::KeyHash(const QString& key)
{
    size_t h = 14695981039346656037ULL;
    const QChar* p = key.constData();
    const qsizetype n = key.size();
    char16_t last = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i].unicode();
        char32_t c = u;
        if (u < 0x80) {
            c = asciiFolded(u);
        } else if (QChar::isLowSurrogate(u) && QChar::isHighSurrogate(last)) {
            c = QChar::toCaseFolded(QChar::surrogateToUcs4(last, u));
        } else if (!QChar::isHighSurrogate(u)) {
            c = QChar::toCaseFolded(c);
        }
        last = u;
        h = (h ^ c) * 1099511628211ULL;
    }
    return h;
}

void Collection::rebuildIndex() const
{
    m_index = std::make_unique<QMultiHash<size_t, int>>();
    m_index->reserve(m_keyed);
    for (int i = 0; i < m_items.size(); ++i)
        if (const Key::Shared* k = m_items[i].key.m_p)
            m_index->insert(k->hash, i);
}

int Collection::find(const QString& key) const
{
    if (key.isEmpty() || m_keyed == 0)
        return -1;
    if (m_items.size() <= kIndexThreshold) {
        // Keys equal without case have the same length and the same last unit once folded (unless
        // it is part of a surrogate pair): a cheap test before the comparison, and the key's bit.
        const qsizetype n = key.size();
        const char16_t last = key.at(n - 1).unicode();
        const quint32 bit = keyBit(n, last);
        if (bit != 0 && (m_keyBits & bit) == 0)
            return -1;
        const char32_t lastFolded = bit == 0 ? 0 : folded(last);
        for (int i = 0; i < m_items.size(); ++i) {
            const QString& k = m_items[i].key.text();
            if (k.size() != n)
                continue;
            if (bit != 0) {
                const char16_t u = k.at(n - 1).unicode();
                if (u != last && folded(u) != lastFolded)
                    continue;
            }
            if (k == key || k.compare(key, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    if (!m_index)
        rebuildIndex();
    const size_t h = KeyHash(key);
    for (auto it = m_index->constFind(h); it != m_index->cend() && it.key() == h; ++it) {
        const QString& k = m_items[it.value()].key.text();
        if (k.size() == key.size() && (k == key || k.compare(key, Qt::CaseInsensitive) == 0))
            return it.value();
    }
    return -1;
}

int Collection::find(const Key& key) const
{
    const Key::Shared* s = key.m_p;
    if (!s || m_keyed == 0)
        return -1;
    // Keys equal without case share their bit and their hash.
    const auto same = [s](const Key::Shared* k) {
        return k == s || (k && k->hash == s->hash && k->text.size() == s->text.size() &&
                          k->text.compare(s->text, Qt::CaseInsensitive) == 0);
    };
    if (m_items.size() <= kIndexThreshold) {
        if (s->bit != 0 && (m_keyBits & s->bit) == 0)
            return -1;
        for (int i = 0; i < m_items.size(); ++i)
            if (same(m_items[i].key.m_p))
                return i;
        return -1;
    }
    if (!m_index)
        rebuildIndex();
    for (auto it = m_index->constFind(s->hash); it != m_index->cend() && it.key() == s->hash; ++it)
        if (same(m_items[it.value()].key.m_p))
            return it.value();
    return -1;
}

int Collection::IndexOf(const QString& key, qsizetype& pista) const
{
    if (pista >= 0 && pista < m_items.size() && m_items[pista].key == key)
        return int(pista) + 1;
    const int i = find(key) + 1;
    if (i != 0)
        pista = i - 1;
    return i;
}

int Collection::resolvePosition(const QVariant& where) const
{
    if (where.typeId() == QMetaType::QString) {
        int i = find(where.toString());
        if (i < 0)
            Raise(errInvalidCall, kCollectionSource);
        return i;
    }
    bool ok = false;
    int n = where.toInt(&ok);
    if (!ok || n < 1 || n > m_items.size())
        Raise(errSubscript, kCollectionSource);
    return n - 1;
}

void Collection::insertAt(int pos, QVariant&& item, Key&& key)
{
    // Room for a few items at once rather than growing item by item.
    if (m_items.capacity() == 0)
        m_items.reserve(kFirstCapacity);
    const Key::Shared* k = key.m_p;
    if (pos == m_items.size()) {
        // Made in place, the value taken over as its bytes (a QVariant is relocatable) and the
        // item left empty: a QVariant's move writes the emptied one through a copy on the stack,
        // which the next read of it then waits for.
        QVariant& value = m_items.emplaceBack(std::move(key)).value;
        std::memcpy(static_cast<void*>(&value), static_cast<const void*>(&item), sizeof(QVariant));
        new (&item) QVariant();
    } else
        m_items.insert(pos, Entry{std::move(key), std::move(item)});
    if (k) {
        ++m_keyed;
        m_keyBits |= k->bit;
    }
    if (m_index) {
        if (pos == m_items.size() - 1) {
            if (k)
                m_index->insert(k->hash, pos);
        } else {
            m_index.reset();
        }
    }
}

void Collection::Add(const QVariant& item, const QString& key, const QVariant& before, const QVariant& after)
{
    if (before.isValid() && after.isValid())
        Raise(errInvalidCall, kCollectionSource);
    Key k(key);
    if (find(k) >= 0)
        Raise(errDuplicateKey, kCollectionSource);
    int pos = int(m_items.size());
    if (before.isValid())
        pos = resolvePosition(before);
    else if (after.isValid())
        pos = resolvePosition(after) + 1;
    insertAt(pos, QVariant(item), std::move(k));
}

void Collection::Add(QVariant&& item, const QString& key)
{
    Key k(key);
    if (find(k) >= 0)
        Raise(errDuplicateKey, kCollectionSource);
    insertAt(int(m_items.size()), std::move(item), std::move(k));
}

const QVariant& Collection::Item(int index) const
{
    if (index < 1 || index > m_items.size())
        Raise(errSubscript, kCollectionSource);
    return m_items[index - 1].value;
}

const QVariant& Collection::Item(const QString& key) const
{
    int i = find(key);
    if (i < 0)
        Raise(errInvalidCall, kCollectionSource);
    return m_items[i].value;
}

void Collection::SetItem(int index, const QVariant& value)
{
    if (index < 1 || index > m_items.size())
        Raise(errSubscript, kCollectionSource);
    m_items[index - 1].value = value;
}

void Collection::SetItem(const QString& key, const QVariant& value)
{
    int i = find(key);
    if (i < 0)
        Raise(errInvalidCall, kCollectionSource);
    m_items[i].value = value;
}

bool Collection::MoveToEnd(const QString& key, QVariant&& value)
{
    const int i = find(key);
    if (i < 0)
        return false;
    const int last = int(m_items.size()) - 1;
    if (i == last) {
        // Same place; the key's spelling may change but not its folded form, so the index holds.
        m_items[i].key = Key(key);
        m_items[i].value = std::move(value);
        return true;
    }
    // The items after it move up one place, in place, and it takes the last.
    Entry* items = m_items.data();
    std::rotate(items + i, items + i + 1, items + last + 1);
    items[last].key = Key(key);
    items[last].value = std::move(value);
    // The index follows the move: the same keys, at their new places.
    if (m_index)
        for (auto it = m_index->begin(); it != m_index->end(); ++it) {
            int& pos = it.value();
            if (pos == i)
                pos = last;
            else if (pos > i)
                --pos;
        }
    return true;
}

void Collection::Remove(int index)
{
    if (index < 1 || index > m_items.size())
        Raise(errSubscript, kCollectionSource);
    if (!m_items[index - 1].key.isEmpty())
        --m_keyed;
    m_items.removeAt(index - 1);
    m_index.reset();
}

void Collection::Remove(const QString& key)
{
    int i = find(key);
    if (i < 0)
        Raise(errInvalidCall, kCollectionSource);
    Remove(i + 1);
}

void Collection::Clear()
{
    m_items.clear();
    m_index.reset();
    m_keyed = 0;
    m_keyBits = 0;
}

QString Collection::KeyAt(int index) const
{
    if (index < 1 || index > m_items.size())
        Raise(errSubscript, kCollectionSource);
    return m_items[index - 1].key.text();
}

CollectionPtr Collection::ItemCollection(int index) const
{
    return ToCollection(Item(index));
}
CollectionPtr Collection::ItemCollection(const QString& key) const
{
    return ToCollection(Item(key));
}
QString Collection::ItemText(int index) const
{
    return Item(index).toString();
}
QString Collection::ItemText(const QString& key) const
{
    return Item(key).toString();
}

QVariant ToVariant(const CollectionPtr& c)
{
    return QVariant::fromValue(c);
}
QVariant ToVariant(CollectionPtr&& c)
{
    return MoveIntoVariant(std::move(c));
}
CollectionPtr ToCollection(const QVariant& v)
{
    if (v.canConvert<CollectionPtr>() && v.userType() == qMetaTypeId<CollectionPtr>())
        return v.value<CollectionPtr>();
    return nullptr;
}
QVariant ToVariant(const ObjectPtr& o)
{
    return QVariant::fromValue(o);
}
ObjectPtr ToObject(const QVariant& v)
{
    if (v.userType() == qMetaTypeId<ObjectPtr>())
        return v.value<ObjectPtr>();
    return nullptr;
}

} // namespace vb
