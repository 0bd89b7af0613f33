#pragma once

// What a shader asks of the objects that use it (materials): their per-pass caches dropped
// when the shader is parsed again, and its queue taken over after a change of level of detail.
class ShaderUser
{
public:
    virtual void ClearPassCaches() = 0;
    // The user keeps a queue it was given by script; otherwise it takes this one.
    virtual void ShaderRenderQueueChanged(int queue) = 0;

protected:
    ~ShaderUser() = default;
};

// A link of a shader's user list, embedded in the user. Unlinks itself when destroyed.
class ShaderUserNode
{
public:
    explicit ShaderUserNode(ShaderUser* owner = nullptr) : m_Owner(owner), m_Prev(this), m_Next(this) {}
    ~ShaderUserNode() { Unlink(); }
    ShaderUserNode(const ShaderUserNode&) = delete;
    ShaderUserNode& operator=(const ShaderUserNode&) = delete;

    bool IsLinked() const { return m_Next != this; }
    void Unlink()
    {
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        m_Prev = m_Next = this;
    }
    // Links this node in after the head (taking it out of any list it was in).
    void LinkAfter(ShaderUserNode& head)
    {
        if (&head == this)
            return;
        Unlink();
        m_Next = head.m_Next;
        m_Prev = &head;
        head.m_Next->m_Prev = this;
        head.m_Next = this;
    }
    ShaderUser* GetOwner() const { return m_Owner; }
    ShaderUserNode* GetNext() const { return m_Next; }

    // Unlinks every node after this head.
    void UnlinkAll()
    {
        while (IsLinked())
            m_Next->Unlink();
    }

private:
    ShaderUser* m_Owner;
    ShaderUserNode* m_Prev;
    ShaderUserNode* m_Next;
};
