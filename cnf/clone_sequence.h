#ifndef MOVRA_CNF_CLONE_SEQUENCE_H
#define MOVRA_CNF_CLONE_SEQUENCE_H

// A sequence of owned heap clones (scopes or indices) that copies deeply, so
// the identifiers holding one get their copy semantics for free.

#include <utility>
#include <vector>

namespace sMovra
{

// T offers clone() returning a T* owned by the caller.
template <typename T> class sCloneSequence
{
public:
    sCloneSequence() {}
    sCloneSequence(const sCloneSequence& sequence) { append_Clones(sequence); }
    sCloneSequence(sCloneSequence&& sequence) noexcept : m_elements(std::move(sequence.m_elements))
    {
        sequence.m_elements.clear();
    }

    sCloneSequence& operator=(const sCloneSequence& sequence)
    {
        if (this != &sequence)
        {
            clear();
            append_Clones(sequence);
        }
        return *this;
    }

    sCloneSequence& operator=(sCloneSequence&& sequence) noexcept
    {
        if (this != &sequence)
        {
            clear();
            m_elements.swap(sequence.m_elements);
        }
        return *this;
    }

    ~sCloneSequence() { clear(); }

    // Appends a clone of the element.
    void push_Clone(const T& element) { m_elements.push_back(element.clone()); }

    int get_Size() const { return static_cast<int>(m_elements.size()); }
    const T& operator[](int position) const { return *m_elements[position]; }
    // The elements as a plain array of get_Size() pointers.
    const T* const* get_Data() const { return m_elements.data(); }

private:
    void append_Clones(const sCloneSequence& sequence)
    {
        m_elements.reserve(m_elements.size() + sequence.m_elements.size());
        for (const T* element : sequence.m_elements)
        {
            m_elements.push_back(element->clone());
        }
    }

    void clear()
    {
        for (T* element : m_elements)
        {
            delete element;
        }
        m_elements.clear();
    }

    std::vector<T*> m_elements;
};

} // namespace sMovra

#endif
