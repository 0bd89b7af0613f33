#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/dynamic_array.h"

// The fewest bytes one value of T takes in a binary stream: plain values their width, arrays
// and strings their count. Readers bound counts from the stream with it before allocating.
// A struct is known to take at least one byte unless it says otherwise here.
template<class T, class Enable = void>
struct MinimumStoredSize
{
    static constexpr size_t kValue = SerializeTraits<T>::kIsBasicType ? sizeof(T) : 1;
};

template<class Traits, class Allocator>
struct MinimumStoredSize<std::basic_string<char, Traits, Allocator> >
{
    static constexpr size_t kValue = sizeof(int32_t);
};

template<class T, class Allocator>
struct MinimumStoredSize<std::vector<T, Allocator> >
{
    static constexpr size_t kValue = sizeof(int32_t);
};

template<class T, size_t Alignment>
struct MinimumStoredSize<dynamic_array<T, Alignment> >
{
    static constexpr size_t kValue = sizeof(int32_t);
};

template<class Key, class Value, class Compare, class Allocator>
struct MinimumStoredSize<std::map<Key, Value, Compare, Allocator> >
{
    static constexpr size_t kValue = sizeof(int32_t);
};

template<class Key, class Compare, class Allocator>
struct MinimumStoredSize<std::set<Key, Compare, Allocator> >
{
    static constexpr size_t kValue = sizeof(int32_t);
};

template<class First, class Second>
struct MinimumStoredSize<std::pair<First, Second> >
{
    static constexpr size_t kValue = MinimumStoredSize<First>::kValue + MinimumStoredSize<Second>::kValue;
};
