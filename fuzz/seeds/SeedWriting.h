#pragma once

// What the seed writers of every area share: the corpus folder the seeds go to, the cut and
// damaged forms of a seed, and the stored forms of live objects.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"

class Object;
class Transform;

// The corpus folder the seeds are written under, one folder a target.
void SetSeedRoot(const std::string& root);

void Put(const char* target, const std::string& name, const std::vector<uint8_t>& bytes);
void PutText(const char* target, const std::string& name, const std::string& text);

std::vector<uint8_t> Cut(const std::vector<uint8_t>& bytes, size_t size);
// Every few bytes after the header overwritten: counts, sizes and links go wild.
std::vector<uint8_t> Damage(std::vector<uint8_t> bytes, size_t from, uint8_t value);
std::vector<uint8_t> WithLead(uint8_t lead, const std::vector<uint8_t>& bytes);

// Writes live objects into a serialized file description and lets them go.
TestSerializedFile Store(const char* path, const std::vector<TestObjectToWrite>& objects);
// An object's stored data, as its transfer writes it.
std::vector<uint8_t> StoredData(Object& object);

Transform& TransformOf(Kesto::GameObject& go);

template<class T>
T& ComponentOf(Kesto::GameObject& go)
{
    return *static_cast<T*>(go.QueryComponentDerivedFrom(T::GetClassIDStatic()));
}
