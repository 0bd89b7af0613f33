#pragma once

#include <cstdint>
#include <cstring>

class Object;

// The argument of an engine message: its parameter type, a pointer-sized value (an object
// pointer, an integer, a boolean, float bits or a pointer to a record) and a second pointer.
struct MessageData
{
    int type;
    intptr_t data;
    void* scriptParameter;

    MessageData() : type(0), data(0), scriptParameter(nullptr) {}
    MessageData(int parameterType, intptr_t value, void* second = nullptr)
        : type(parameterType), data(value), scriptParameter(second) {}

    void SetObject(Object* object, int classID) { type = classID; data = reinterpret_cast<intptr_t>(object); }
    Object* GetObject() const { return reinterpret_cast<Object*>(data); }
    void SetInt(int value, int parameterType) { type = parameterType; data = value; }
    int GetInt() const { return int(data); }
    void SetBool(bool value, int parameterType) { type = parameterType; data = value ? 1 : 0; }
    bool GetBool() const { return data != 0; }
    void SetFloat(float value, int parameterType)
    {
        type = parameterType;
        uint32_t bits;
        memcpy(&bits, &value, sizeof(bits));
        data = intptr_t(bits);
    }
    float GetFloat() const
    {
        uint32_t bits = uint32_t(data);
        float value;
        memcpy(&value, &bits, sizeof(value));
        return value;
    }
    void SetPointer(const void* record, int parameterType) { type = parameterType; data = reinterpret_cast<intptr_t>(record); }
    template<class T>
    T* GetPointer() const { return reinterpret_cast<T*>(data); }
};
