/*
 * Chooses at compile time which visitor calls carry a field of a given C++ type. A class's
 * transfer function passes its fields to the visitor, the visitor looks up SerializeTraits for the
 * field's type, and the chosen specialization calls back into the visitor with one of its
 * primitives or with sub-fields. Nested types work because the visitor sends array elements and
 * pair members through the same lookup. The code keeps no state; the order of calls made here is
 * the order of the serialized fields.
 */
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>
#include "Runtime/Utilities/dynamic_array.h"

// How each field type takes part in a transfer. Every visitor offers the same small set of
// primitives (TransferBasicData, TransferSTLStyleArray, Align, Transfer of a sub-field) and
// the traits below describe every type through them, so one transfer function per class
// serves all visitors alike.
//
// A struct or class field provides
//     static const char* GetTypeString();
//     template<class TransferFunction> void Transfer(TransferFunction& transfer);
template<class T, class Enable = void>
struct SerializeTraits
{
    static constexpr bool kIsBasicType = false;
    // True by default because nothing is known here about an arbitrary class. Containers take the
    // value of their element, so a vector of int yields false, while a vector of a class yields
    // true unless that class has its own specialization.
    static constexpr bool kMayContainPPtr = true;
    static const char* GetTypeString(const T*) { return T::GetTypeString(); }
    template<class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer) { data.Transfer(transfer); }
};

// An explicit specialization matches one exact type. An enum field therefore falls to the primary
// template, which needs T::GetTypeString, and does not compile unless another specialization takes
// it.
#define KESTO_BASIC_SERIALIZE_TRAITS(Type, Name) \
    template<> \
    struct SerializeTraits<Type> \
    { \
        static constexpr bool kIsBasicType = true; \
        static constexpr bool kMayContainPPtr = false; \
        static const char* GetTypeString(const Type*) { return Name; } \
        template<class TransferFunction> \
        static void Transfer(Type& data, TransferFunction& transfer) { transfer.TransferBasicData(data); } \
    };

// long and long long are distinct types even when both are 8 bytes wide, so each needs an entry;
// sharing one name keeps the type tree the same whichever of them a field is declared with.
KESTO_BASIC_SERIALIZE_TRAITS(bool, "bool")
KESTO_BASIC_SERIALIZE_TRAITS(char, "char")
KESTO_BASIC_SERIALIZE_TRAITS(signed char, "SInt8")
KESTO_BASIC_SERIALIZE_TRAITS(unsigned char, "UInt8")
KESTO_BASIC_SERIALIZE_TRAITS(short, "SInt16")
KESTO_BASIC_SERIALIZE_TRAITS(unsigned short, "UInt16")
KESTO_BASIC_SERIALIZE_TRAITS(int, "int")
KESTO_BASIC_SERIALIZE_TRAITS(unsigned int, "unsigned int")
KESTO_BASIC_SERIALIZE_TRAITS(long, "SInt64")
KESTO_BASIC_SERIALIZE_TRAITS(unsigned long, "UInt64")
KESTO_BASIC_SERIALIZE_TRAITS(long long, "SInt64")
KESTO_BASIC_SERIALIZE_TRAITS(unsigned long long, "UInt64")
KESTO_BASIC_SERIALIZE_TRAITS(float, "float")
KESTO_BASIC_SERIALIZE_TRAITS(double, "double")

#undef KESTO_BASIC_SERIALIZE_TRAITS

static_assert(sizeof(long) == 8, "SInt64 is long on this platform");

// Strings: a char array flagged hidden, always followed by the alignment.
template<class Traits, class Allocator>
struct SerializeTraits<std::basic_string<char, Traits, Allocator> >
{
    typedef std::basic_string<char, Traits, Allocator> StringType;
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMayContainPPtr = false;
    static const char* GetTypeString(const StringType*) { return "string"; }
    template<class TransferFunction>
    static void Transfer(StringType& data, TransferFunction& transfer)
    {
        // The 1 equals kHideInEditorMetaFlag and goes to the array inside the string, not to the
        // string field itself.
        transfer.TransferSTLStyleArray(data, 1);
        // Called while the string field is still open, so a type tree marks the array child as
        // padded. A 5-character string takes 4 bytes of length and 5 of text, 9 in all, and is
        // padded to 12.
        transfer.Align();
    }
};

// Unlike the string traits, these ask for no alignment after the array, so a class that needs
// padding behind a vector of small elements has to call Align itself.
template<class T, class Allocator>
struct SerializeTraits<std::vector<T, Allocator> >
{
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMayContainPPtr = SerializeTraits<T>::kMayContainPPtr;
    static const char* GetTypeString(const std::vector<T, Allocator>*) { return "vector"; }
    template<class TransferFunction>
    static void Transfer(std::vector<T, Allocator>& data, TransferFunction& transfer) { transfer.TransferSTLStyleArray(data, 0); }
};

// Reports the same type name as std::vector, so changing a field from one to the other leaves its
// type tree equal under IsSameTypeTree.
template<class T, size_t Alignment>
struct SerializeTraits<dynamic_array<T, Alignment> >
{
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMayContainPPtr = SerializeTraits<T>::kMayContainPPtr;
    static const char* GetTypeString(const dynamic_array<T, Alignment>*) { return "vector"; }
    template<class TransferFunction>
    static void Transfer(dynamic_array<T, Alignment>& data, TransferFunction& transfer) { transfer.TransferSTLStyleArray(data, 0); }
};

template<class First, class Second>
struct SerializeTraits<std::pair<First, Second> >
{
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMayContainPPtr = SerializeTraits<First>::kMayContainPPtr || SerializeTraits<Second>::kMayContainPPtr;
    static const char* GetTypeString(const std::pair<First, Second>*) { return "pair"; }
    template<class TransferFunction>
    static void Transfer(std::pair<First, Second>& data, TransferFunction& transfer)
    {
        // The order of these two calls is the stored layout; swapping them would misread existing
        // data.
        transfer.Transfer(data.first, "first");
        transfer.Transfer(data.second, "second");
    }
};

// Ordered containers go through a temporary array of their elements; they are rebuilt only by
// the visitors that change data.
template<class Container, class Element>
struct SerializeTraitsForOrderedContainer
{
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMayContainPPtr = SerializeTraits<Element>::kMayContainPPtr;
    template<class TransferFunction>
    static void Transfer(Container& data, TransferFunction& transfer)
    {
        dynamic_array<Element> elements(kMemTempAlloc);
        elements.reserve(data.size());
        // Copies each entry into an Element the visitor may overwrite, since entries inside an
        // ordered container cannot have their keys changed in place.
        for (typename Container::const_iterator i = data.begin(); i != data.end(); ++i)
            elements.push_back(Element(*i));
        transfer.TransferSTLStyleArray(elements, 0);
        // Visitors that only look at the data skip the rebuild and leave the container untouched.
        if (transfer.ChangesData())
        {
            data.clear();
            // The end hint makes insertion cheap when elements arrive in sorted order; unsorted
            // ones still land correctly. Of equal keys the first is kept, so elements 1, 3, 3 give
            // a set of two.
            for (size_t i = 0; i < elements.size(); ++i)
                data.insert(data.end(), typename Container::value_type(elements[i]));
        }
    }
};

// The element pair has a non-const key, unlike the map's own value_type, because a reader must be
// able to assign it. The type name is supplied here since the shared base does not know which
// container it serves.
template<class Key, class Value, class Compare, class Allocator>
struct SerializeTraits<std::map<Key, Value, Compare, Allocator> >
    : SerializeTraitsForOrderedContainer<std::map<Key, Value, Compare, Allocator>, std::pair<Key, Value> >
{
    static const char* GetTypeString(const std::map<Key, Value, Compare, Allocator>*) { return "map"; }
};

template<class Key, class Compare, class Allocator>
struct SerializeTraits<std::set<Key, Compare, Allocator> >
    : SerializeTraitsForOrderedContainer<std::set<Key, Compare, Allocator>, Key>
{
    static const char* GetTypeString(const std::set<Key, Compare, Allocator>*) { return "set"; }
};

// Resizes an array for reading; arrays of plain values skip the zero fill.
template<class T, size_t Alignment>
inline void ResizeArrayForRead(dynamic_array<T, Alignment>& data, size_t count)
{
    // Without the fill the new elements hold indeterminate values, so the caller must overwrite
    // all of them before reading. Other types need constructed objects to assign into and take the
    // second branch.
    if constexpr (std::is_trivially_copyable<T>::value)
        data.resize_uninitialized(count);
    else
        data.resize_initialized(count);
}

// Serves the remaining containers; for dynamic_array the overload above is more specialized and
// wins.
template<class Container>
inline void ResizeArrayForRead(Container& data, size_t count)
{
    data.resize(count);
}

// The member's spelling becomes the field name: TRANSFER(m_Mesh) expands to
// transfer.Transfer(m_Mesh, "m_Mesh"). Renaming a member therefore changes the type tree. The
// calling function's parameter must be named transfer.
#define TRANSFER(x) transfer.Transfer(x, #x)
