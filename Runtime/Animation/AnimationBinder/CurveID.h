#pragma once

// The identity of one curve target: path below the animated object, component class,
// attribute and script, with a hash whose values 0 and 1 are kept for the map's markers.
#include <cstdint>
#include <cstring>

class MonoScript;

// The classic ELF string hash, over signed characters.
uint32_t ElfHash(const char* text);

struct CurveID
{
    const char* path;
    int32_t classID;
    const char* attribute;
    MonoScript* script;
    uint32_t hash;

    CurveID() : path(""), classID(-1), attribute(""), script(nullptr), hash(0) {}
    CurveID(const char* inPath, int inClassID, const char* inAttribute, MonoScript* inScript, uint32_t inHash)
        : path(inPath), classID(inClassID), attribute(inAttribute), script(inScript), hash(inHash) {}

    // ELF(path) ^ class ID ^ ELF(attribute), at least 2.
    void CalculateHash();

    bool operator==(const CurveID& other) const
    {
        return hash == other.hash && classID == other.classID && script == other.script && strcmp(path, other.path) == 0 &&
            strcmp(attribute, other.attribute) == 0;
    }
};

struct CurveIDHasher
{
    size_t operator()(const CurveID& id) const { return id.hash; }
};
