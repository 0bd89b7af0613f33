/*
 * Manages one caller-supplied memory range as a two-level segregated-fit heap, with its
 * bookkeeping at the start of that range. Free blocks sit in lists by size class, and two levels
 * of bitmaps find a non-empty list without a search, so Malloc and Free take constant time. Malloc
 * unlinks a block, cuts off the excess and marks it used; Free marks it, merges it with free
 * neighbours and files the result. Two free blocks are therefore never left side by side, and
 * several steps depend on that. There is no lock, so callers must serialise access to a heap.
 */
#include "Runtime/Utilities/Tlsf.h"
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tlsf
{
namespace
{
    const int kAlignSizeLog2 = 3;
    const size_t kAlignSize = size_t(1) << kAlignSizeLog2;
    const int kSLIndexCountLog2 = 5;
    const int kFLIndexMax = 30;
    const int kSLIndexCount = 1 << kSLIndexCountLog2;
    const int kFLIndexShift = kSLIndexCountLog2 + kAlignSizeLog2;
    // 30 - 8 + 1 = 23 rows. Row 0 takes the sizes below 256; each later row covers one power of
    // two, up to row 22 for 2^29 to just under 2^30.
    const int kFLIndexCount = kFLIndexMax - kFLIndexShift + 1;
    const size_t kSmallBlockSize = size_t(1) << kFLIndexShift;

    // A block header. prevPhysical lives in the last word of the previous block and is valid
    // only while that block is free; the free-list links are valid only while this one is free.
    struct Block
    {
        Block* prevPhysical;
        size_t size; // bit 0: this block is free, bit 1: the previous block is free
        Block* nextFree;
        Block* prevFree;
    };

    const size_t kFreeBit = 1;
    const size_t kPrevFreeBit = 2;
    // A used block costs only its size word, since its prevPhysical word belongs to the data of
    // the block before it.
    const size_t kBlockOverhead = sizeof(size_t);
    const size_t kBlockStartOffset = offsetof(Block, size) + sizeof(size_t);
    // Three words, 24 bytes: a free block must have room for its two list links and, in its last
    // word, the next block's prevPhysical.
    const size_t kBlockSizeMin = sizeof(Block) - sizeof(Block*);
    const size_t kBlockSizeMax = size_t(1) << kFLIndexMax;

    // nullBlock ends each free list in place of a null pointer, so neighbours' links can be
    // written without a test. A bit in slBitmap[fl] is set while that list has blocks, and bit fl
    // of flBitmap while slBitmap[fl] is non-zero.
    struct ControlBlock
    {
        Block nullBlock;
        unsigned flBitmap;
        unsigned slBitmap[kFLIndexCount];
        Block* blocks[kFLIndexCount][kSLIndexCount];
    };

    const size_t kPoolOverhead = 2 * kBlockOverhead;

    // Index of the highest set bit, so 1000 gives 9. Zero is handled apart because the builtin is
    // undefined for it.
    inline int Fls(size_t word) { return word ? 63 - __builtin_clzll(word) : -1; }
    inline int Ffs(unsigned word) { return word ? __builtin_ctz(word) : -1; }

    inline size_t AlignUp(size_t x, size_t align) { return (x + (align - 1)) & ~(align - 1); }
    inline size_t AlignDown(size_t x, size_t align) { return x - (x & (align - 1)); }

    inline size_t SizeOf(const Block* b) { return b->size & ~(kFreeBit | kPrevFreeBit); }
    // Keeps the two flag bits, so the size word must already hold valid flags; new headers are
    // zeroed first.
    inline void SetSize(Block* b, size_t size) { b->size = size | (b->size & (kFreeBit | kPrevFreeBit)); }
    inline bool IsLast(const Block* b) { return SizeOf(b) == 0; }
    inline bool IsFree(const Block* b) { return b->size & kFreeBit; }
    inline void SetFree(Block* b) { b->size |= kFreeBit; }
    inline void SetUsed(Block* b) { b->size &= ~kFreeBit; }
    inline bool IsPrevFree(const Block* b) { return b->size & kPrevFreeBit; }
    inline void SetPrevFree(Block* b) { b->size |= kPrevFreeBit; }
    inline void SetPrevUsed(Block* b) { b->size &= ~kPrevFreeBit; }

    inline Block* FromPtr(const void* ptr) { return reinterpret_cast<Block*>(const_cast<char*>(static_cast<const char*>(ptr)) - kBlockStartOffset); }
    inline void* ToPtr(const Block* b) { return const_cast<char*>(reinterpret_cast<const char*>(b)) + kBlockStartOffset; }
    inline Block* OffsetToBlock(const void* ptr, ptrdiff_t offset) { return reinterpret_cast<Block*>(const_cast<char*>(static_cast<const char*>(ptr)) + offset); }
    inline Block* Prev(const Block* b) { return b->prevPhysical; }
    // Steps back one word from the end of the data, because the next block's prevPhysical overlaps
    // the last word of this one.
    inline Block* Next(const Block* b) { return OffsetToBlock(ToPtr(b), ptrdiff_t(SizeOf(b)) - ptrdiff_t(kBlockOverhead)); }
    inline Block* LinkNext(Block* b)
    {
        Block* next = Next(b);
        next->prevPhysical = b;
        return next;
    }
    // The state is stored twice, in this block's free bit and in the next block's prev-free bit,
    // and both must change together. LinkNext overwrites the last data word, so the contents must
    // no longer be needed.
    inline void MarkAsFree(Block* b)
    {
        Block* next = LinkNext(b);
        SetPrevFree(next);
        SetFree(b);
    }
    inline void MarkAsUsed(Block* b)
    {
        Block* next = Next(b);
        SetPrevUsed(next);
        SetUsed(b);
    }

    // Zero means the request cannot be served. Otherwise 1 becomes 24 and 30 becomes 32; multiples
    // of 8 keep the two low bits of the size word free for flags.
    size_t AdjustRequestSize(size_t size)
    {
        if (size == 0 || size >= kBlockSizeMax)
            return 0;
        size_t aligned = AlignUp(size, kAlignSize);
        return aligned < kBlockSizeMin ? kBlockSizeMin : aligned;
    }

    // Finds the list a block of this size belongs in. Below 256 the classes are 8 bytes wide: 24
    // gives row 0, column 3. Above, the top bit picks the row and the next five bits the column:
    // 1000 has top bit 9, so row 2, and 1000 >> 4 = 62, less the leading 32, gives column 30.
    void MappingInsert(size_t size, int* fl, int* sl)
    {
        if (size < kSmallBlockSize)
        {
            *fl = 0;
            *sl = int(size / (kSmallBlockSize / kSLIndexCount));
        }
        else
        {
            int f = Fls(size);
            *sl = int(size >> (f - kSLIndexCountLog2)) ^ (1 << kSLIndexCountLog2);
            *fl = f - (kFLIndexShift - 1);
        }
    }

    // Rounds up to the next class boundary, so that any block in the class found is big enough.
    // 1000 belongs to column 30, which starts at 992 and could hold too small a block; 1000 + 15 =
    // 1015 maps to column 31, which starts at 1008.
    void MappingSearch(size_t size, int* fl, int* sl)
    {
        if (size >= kSmallBlockSize)
            size += (size_t(1) << (Fls(size) - kSLIndexCountLog2)) - 1;
        MappingInsert(size, fl, sl);
    }

    Block* SearchSuitableBlock(ControlBlock* control, int* fli, int* sli)
    {
        int fl = *fli;
        int sl = *sli;
        // Rounding up a request close to 2^30 can give row 23, one past the table.
        if (fl >= kFLIndexCount)
            return nullptr;
        // Looks for this column or a larger one in the same row, then for the lowest non-empty row
        // above, where each block is large enough.
        unsigned slMap = control->slBitmap[fl] & (~0u << sl);
        if (!slMap)
        {
            unsigned flMap = fl + 1 < 32 ? control->flBitmap & (~0u << (fl + 1)) : 0;
            if (!flMap)
                return nullptr;
            fl = Ffs(flMap);
            *fli = fl;
            slMap = control->slBitmap[fl];
        }
        sl = Ffs(slMap);
        *sli = sl;
        return control->blocks[fl][sl];
    }

    void RemoveFreeBlock(ControlBlock* control, Block* b, int fl, int sl)
    {
        Block* prev = b->prevFree;
        Block* next = b->nextFree;
        // Either neighbour may be nullBlock, whose links are then overwritten harmlessly; only its
        // address matters as the end mark.
        next->prevFree = prev;
        prev->nextFree = next;
        if (control->blocks[fl][sl] == b)
        {
            control->blocks[fl][sl] = next;
            if (next == &control->nullBlock)
            {
                control->slBitmap[fl] &= ~(1u << sl);
                if (!control->slBitmap[fl])
                    control->flBitmap &= ~(1u << fl);
            }
        }
    }

    // Puts the block at the head of its list, so the most recently freed block of a class is
    // reused first.
    void InsertFreeBlock(ControlBlock* control, Block* b, int fl, int sl)
    {
        Block* current = control->blocks[fl][sl];
        b->nextFree = current;
        b->prevFree = &control->nullBlock;
        current->prevFree = b;
        control->blocks[fl][sl] = b;
        control->flBitmap |= 1u << fl;
        control->slBitmap[fl] |= 1u << sl;
    }

    void BlockRemove(ControlBlock* control, Block* b)
    {
        int fl, sl;
        MappingInsert(SizeOf(b), &fl, &sl);
        RemoveFreeBlock(control, b, fl, sl);
    }

    void BlockInsert(ControlBlock* control, Block* b)
    {
        int fl, sl;
        MappingInsert(SizeOf(b), &fl, &sl);
        InsertFreeBlock(control, b, fl, sl);
    }

    // The remainder must hold its own size word and the 24-byte minimum, hence 32 bytes beyond the
    // request.
    bool CanSplit(const Block* b, size_t size) { return SizeOf(b) >= sizeof(Block) + size; }

    // Splitting 1000 bytes at 200 leaves 1000 - 208 = 792 for the remainder, whose size word takes
    // the other 8. The remainder comes back marked free but in no list; the caller files it.
    Block* Split(Block* b, size_t size)
    {
        Block* remaining = OffsetToBlock(ToPtr(b), ptrdiff_t(size) - ptrdiff_t(kBlockOverhead));
        size_t remainSize = SizeOf(b) - (size + kBlockOverhead);
        // This word was block data until now, and SetSize would keep its low bits as flags.
        remaining->size = 0;
        SetSize(remaining, remainSize);
        SetSize(b, size);
        MarkAsFree(remaining);
        return remaining;
    }

    // Joins b to the block before it and regains b's size word. Sizes are multiples of 8, so the
    // addition leaves the flags of prev alone.
    Block* Absorb(Block* prev, Block* b)
    {
        prev->size += SizeOf(b) + kBlockOverhead;
        LinkNext(prev);
        return prev;
    }

    Block* MergePrev(ControlBlock* control, Block* b)
    {
        if (IsPrevFree(b))
        {
            Block* prev = Prev(b);
            // Must come before the merge: the list is worked out from the size, which Absorb
            // changes.
            BlockRemove(control, prev);
            b = Absorb(prev, b);
        }
        return b;
    }

    Block* MergeNext(ControlBlock* control, Block* b)
    {
        Block* next = Next(b);
        if (IsFree(next))
        {
            BlockRemove(control, next);
            b = Absorb(b, next);
        }
        return b;
    }

    // For a block that is still marked free. The remainder needs no merge, since the block after a
    // free one is in use.
    void TrimFree(ControlBlock* control, Block* b, size_t size)
    {
        if (CanSplit(b, size))
        {
            Block* remaining = Split(b, size);
            LinkNext(b);
            SetPrevFree(remaining);
            BlockInsert(control, remaining);
        }
    }

    // For a block in use, which may have a free block after it; the remainder is merged with that
    // one to keep free blocks from touching.
    void TrimUsed(ControlBlock* control, Block* b, size_t size)
    {
        if (CanSplit(b, size))
        {
            Block* remaining = Split(b, size);
            SetPrevUsed(remaining);
            remaining = MergeNext(control, remaining);
            BlockInsert(control, remaining);
        }
    }

    Block* LocateFree(ControlBlock* control, size_t size)
    {
        int fl = 0, sl = 0;
        MappingSearch(size, &fl, &sl);
        Block* b = SearchSuitableBlock(control, &fl, &sl);
        if (b == nullptr || b == &control->nullBlock)
            return nullptr;
        RemoveFreeBlock(control, b, fl, sl);
        return b;
    }

    void* PrepareUsed(ControlBlock* control, Block* b, size_t size)
    {
        if (b == nullptr)
            return nullptr;
        // Trimming comes first, so that MarkAsUsed clears the prev-free bit of the remainder and
        // not of the block beyond it.
        TrimFree(control, b, size);
        MarkAsUsed(b);
        return ToPtr(b);
    }

    size_t ControlSize() { return AlignUp(sizeof(ControlBlock), kAlignSize); }

    Block* FirstBlock(Control control)
    {
        return OffsetToBlock(static_cast<char*>(control) + ControlSize(), -ptrdiff_t(kBlockOverhead));
    }

    void PrintBlock(void* ptr, size_t size, bool used, void*)
    {
        printf("\t%p %s size: %x (%p)\n", ptr, used ? "used" : "free", unsigned(size), static_cast<void*>(FromPtr(ptr)));
    }
}

size_t MinimumPoolSize() { return ControlSize() + kPoolOverhead + kBlockSizeMin; }
size_t MaximumPoolSize() { return ControlSize() + kPoolOverhead + kBlockSizeMax; }
size_t MaximumAllocationSize() { return kBlockSizeMax; }

Control CreateWithPool(void* memory, size_t bytes)
{
    if ((reinterpret_cast<uintptr_t>(memory) & (kAlignSize - 1)) != 0)
        return nullptr;
    if (bytes < MinimumPoolSize() || bytes > MaximumPoolSize())
    {
        printf("tlsf_create: Pool size must be between %u and %u bytes.\n", unsigned(MinimumPoolSize()), unsigned(MaximumPoolSize()));
        return nullptr;
    }

    ControlBlock* control = static_cast<ControlBlock*>(memory);
    control->nullBlock.nextFree = &control->nullBlock;
    control->nullBlock.prevFree = &control->nullBlock;
    control->nullBlock.size = 0;
    control->nullBlock.prevPhysical = nullptr;
    control->flBitmap = 0;
    for (int i = 0; i < kFLIndexCount; ++i)
    {
        control->slBitmap[i] = 0;
        for (int j = 0; j < kSLIndexCount; ++j)
            control->blocks[i][j] = &control->nullBlock;
    }

    char* pool = static_cast<char*>(memory) + ControlSize();
    // The overhead taken off is two size words, one for the first block and one for the end
    // marker.
    size_t poolBytes = AlignDown(bytes - ControlSize() - kPoolOverhead, kAlignSize);
    // A block of exactly 2^30 bytes would map to row 23, outside the table, so the pool stops 8
    // bytes short.
    if (poolBytes >= kBlockSizeMax)
        poolBytes = kBlockSizeMax - kAlignSize;

    // The first block's prevPhysical word lies before the pool and is never read.
    Block* b = OffsetToBlock(pool, -ptrdiff_t(kBlockOverhead));
    b->size = 0;
    SetSize(b, poolBytes);
    SetFree(b);
    // Keeps MergePrev from following the first block's prevPhysical word.
    SetPrevUsed(b);
    BlockInsert(control, b);

    // A block of size 0, marked used, ends the pool: walks stop at it and MergeNext never merges
    // past it.
    Block* sentinel = LinkNext(b);
    sentinel->size = 0;
    SetUsed(sentinel);
    SetPrevFree(sentinel);
    return control;
}

void* Malloc(Control control, size_t size)
{
    ControlBlock* c = static_cast<ControlBlock*>(control);
    size_t adjusted = AdjustRequestSize(size);
    if (adjusted == 0)
        return nullptr;
    return PrepareUsed(c, LocateFree(c, adjusted), adjusted);
}

void Free(Control control, void* ptr)
{
    if (ptr == nullptr)
        return;
    ControlBlock* c = static_cast<ControlBlock*>(control);
    Block* b = FromPtr(ptr);
    // Marking precedes merging because it links the next block back to this one; the merged block
    // is filed once, under its final size.
    MarkAsFree(b);
    b = MergePrev(c, b);
    b = MergeNext(c, b);
    BlockInsert(c, b);
}

void* Realloc(Control control, void* ptr, size_t size)
{
    ControlBlock* c = static_cast<ControlBlock*>(control);
    if (ptr != nullptr && size == 0)
    {
        Free(control, ptr);
        return nullptr;
    }
    if (ptr == nullptr)
        return Malloc(control, size);

    Block* b = FromPtr(ptr);
    Block* next = Next(b);
    size_t current = SizeOf(b);
    // The data size if the next block were absorbed, its size word included: 64 and a free 104
    // give 176.
    size_t combined = current + SizeOf(next) + kBlockOverhead;
    size_t adjusted = AdjustRequestSize(size);
    // Too large a request fails here with the old block untouched.
    if (adjusted == 0)
        return nullptr;

    // Moves only when growth does not fit in place. If no new block is found, null is returned and
    // the old one stays valid.
    if (adjusted > current && (!IsFree(next) || adjusted > combined))
    {
        void* fresh = Malloc(control, size);
        if (fresh != nullptr)
        {
            memcpy(fresh, ptr, current < size ? current : size);
            Free(control, ptr);
        }
        return fresh;
    }
    if (adjusted > current)
    {
        // MergeNext leaves the block after the absorbed one flagged as following a free block;
        // MarkAsUsed clears that.
        MergeNext(c, b);
        MarkAsUsed(b);
    }
    // Gives back the excess after a shrink or a merge. Growing 64 to 128 within 176 returns a
    // 40-byte block; growing to 160 leaves too little to split, so all 176 stay.
    TrimUsed(c, b, adjusted);
    return ptr;
}

size_t BlockSize(const void* ptr)
{
    return ptr ? SizeOf(FromPtr(ptr)) : 0;
}

void WalkPool(Control control, Walker walker, void* user)
{
    if (walker == nullptr)
        walker = PrintBlock;
    Block* b = FirstBlock(control);
    while (b != nullptr && !IsLast(b))
    {
        // The next block is computed after the callback returns, so the walker must leave this
        // block's header alone.
        walker(ToPtr(b), SizeOf(b), !IsFree(b), user);
        b = Next(b);
    }
}

// Returns the number of inconsistencies, 0 for a sound heap. One damaged block can be counted
// several times.
int Check(Control control)
{
    ControlBlock* c = static_cast<ControlBlock*>(control);
    int problems = 0;
    for (int i = 0; i < kFLIndexCount; ++i)
    {
        for (int j = 0; j < kSLIndexCount; ++j)
        {
            bool flBit = c->flBitmap & (1u << i);
            bool slBit = c->slBitmap[i] & (1u << j);
            Block* b = c->blocks[i][j];
            if (!flBit && slBit)
                ++problems;
            if (!slBit)
            {
                if (b != &c->nullBlock)
                    ++problems;
                continue;
            }
            if (b == &c->nullBlock)
                ++problems;
            for (; b != &c->nullBlock; b = b->nextFree)
            {
                int fl, sl;
                // A filed block must be free, have used neighbours on both sides, be flagged in
                // the next block and meet the minimum size.
                if (!IsFree(b) || IsPrevFree(b) || IsFree(Next(b)) || !IsPrevFree(Next(b)) || SizeOf(b) < kBlockSizeMin)
                    ++problems;
                MappingInsert(SizeOf(b), &fl, &sl);
                if (fl != i || sl != j)
                    ++problems;
            }
        }
    }
    // Physical walk: no two free neighbours, and each prev-free bit agrees.
    bool prevFree = false;
    // Starts with prevFree false because the first block is set up as following a used one. The
    // end marker is not visited.
    for (Block* b = FirstBlock(control); !IsLast(b); b = Next(b))
    {
        if (IsPrevFree(b) != prevFree)
            ++problems;
        if (prevFree && IsFree(b))
            ++problems;
        prevFree = IsFree(b);
    }
    return problems;
}
}
