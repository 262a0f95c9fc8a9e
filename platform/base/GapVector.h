// A sequence held with a gap at the place of the last insertion or deletion: indexing is constant
// time, and a row deleted and put back at the same place, or a run of such changes walking down the
// rows, moves no other element (a list box rebuilding its rows in place).
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

template <class T> class GapVector {
public:
    template <class Owner, class Value> class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        Iterator() = default;
        Iterator(Owner* owner, size_t index) : m_owner(owner), m_index(index) {}
        reference operator*() const { return (*m_owner)[m_index]; }
        pointer operator->() const { return &(*m_owner)[m_index]; }
        Iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++m_index;
            return before;
        }
        bool operator==(const Iterator& other) const { return m_index == other.m_index; }
        bool operator!=(const Iterator& other) const { return m_index != other.m_index; }

    private:
        Owner* m_owner = nullptr;
        size_t m_index = 0;
    };
    using iterator = Iterator<GapVector, T>;
    using const_iterator = Iterator<const GapVector, const T>;

    size_t size() const { return m_cells.size() - GapLength(); }
    bool empty() const { return size() == 0; }
    T& operator[](size_t index) { return m_cells[Cell(index)]; }
    const T& operator[](size_t index) const { return m_cells[Cell(index)]; }

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, size()); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

    // index may be size(): the value goes last.
    void insert(size_t index, T value)
    {
        if (GapLength() == 0)
            Grow();
        MoveGap(index);
        m_cells[m_gapBegin++] = std::move(value);
    }

    void erase(size_t index)
    {
        MoveGap(index);
        m_cells[m_gapEnd++] = T(); // what the element held is freed now, not when the gap fills
    }

    void clear()
    {
        m_cells.clear();
        m_gapBegin = m_gapEnd = 0;
    }

private:
    size_t GapLength() const { return m_gapEnd - m_gapBegin; }
    size_t Cell(size_t index) const { return index < m_gapBegin ? index : index + GapLength(); }

    void MoveGap(size_t index)
    {
        const size_t gap = GapLength();
        if (gap == 0) { // nothing to move: moving would assign the elements to themselves
            m_gapBegin = m_gapEnd = index;
            return;
        }
        if (index < m_gapBegin)
            std::move_backward(m_cells.begin() + std::ptrdiff_t(index),
                               m_cells.begin() + std::ptrdiff_t(m_gapBegin),
                               m_cells.begin() + std::ptrdiff_t(m_gapEnd));
        else if (index > m_gapBegin)
            std::move(m_cells.begin() + std::ptrdiff_t(m_gapEnd),
                      m_cells.begin() + std::ptrdiff_t(index + gap),
                      m_cells.begin() + std::ptrdiff_t(m_gapBegin));
        m_gapBegin = index;
        m_gapEnd = index + gap;
    }

    // Doubles the room, the gap where it was.
    void Grow()
    {
        const size_t extra = std::max<size_t>(16, size());
        std::vector<T> cells;
        cells.reserve(m_cells.size() + extra);
        for (size_t i = 0; i < m_gapBegin; ++i)
            cells.push_back(std::move(m_cells[i]));
        cells.resize(m_gapBegin + extra);
        for (size_t i = m_gapEnd; i < m_cells.size(); ++i)
            cells.push_back(std::move(m_cells[i]));
        m_gapEnd = m_gapBegin + extra;
        m_cells.swap(cells);
    }

    std::vector<T> m_cells;
    size_t m_gapBegin = 0;
    size_t m_gapEnd = 0;
};
