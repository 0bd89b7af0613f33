/*
 * Packs colour and alpha keys into bytes and 16-bit times, keeps each list sorted by time and
 * evaluates the gradient with integer blending. The setters quantise, sort and fill up to two
 * keys; Evaluate then searches the colour times and the alpha times separately and combines the
 * results. BuildTable runs Evaluate at the distinct times of both lists. The search relies on
 * ascending times and at least two keys. Both lists share the entries of m_Keys, so code that
 * moves one list's values must leave the other's channels alone.
 */
#include "Runtime/Math/Gradient.h"

#include <cmath>

namespace
{
// max(0, v); above 1 gives scale; otherwise truncate(v * scale + 0.5). Not-a-number gives 0.
inline uint32_t PackUnit(float v, uint32_t scale)
{
    // The negated test also catches not-a-number, for which comparisons are false; v <= 0 would
    // let it reach the integer conversion, which is undefined for it.
    if (!(v > 0.0f))
        return 0;
    if (v > 1.0f)
        return scale;
    // Adding 0.5 before truncating rounds to nearest: 0.5 gives 128 at scale 255 and 32768 at
    // scale 65535.
    return uint32_t(v * float(scale) + 0.5f);
}

// Walks forward, stepping back after each exchange: a stable exchange sort on the times.
template<class SwapFunction>
void SortByTime(uint16_t* times, int count, SwapFunction swapKeys)
{
    int i = 0;
    while (i + 1 < count)
    {
        // The strict comparison keeps equal times in their given order and lets the loop end; with
        // >= an equal pair would be exchanged forever.
        if (times[i] > times[i + 1])
        {
            uint16_t t = times[i];
            times[i] = times[i + 1];
            times[i + 1] = t;
            swapKeys(i, i + 1);
            if (i > 0)
                --i;
        }
        else
        {
            ++i;
        }
    }
}

// Smallest i in 1..n-1 with value <= times[i], and the fraction g in 0..256 within the
// segment; false when there is none.
inline bool FindSegment(const uint16_t* times, int n, uint32_t value, int& segment, uint32_t& g)
{
    uint32_t first = times[0];
    uint32_t last = times[n - 1];
    // With ascending times this clamp keeps the subtraction below from wrapping under zero in the
    // first segment.
    if (value < first)
        value = first;
    if (value > last)
        value = last;
    for (int i = 1; i < n; ++i)
    {
        if (value <= times[i])
        {
            uint32_t d = uint32_t(times[i]) - uint32_t(times[i - 1]);
            // Only the first segment can have length 0 here, since a later one is reached only by
            // a value above its start. The fraction is then 0.
            if (d == 0)
                d = 1;
            // The product is at most 65535 * 65536, which still fits in 32 bits. A value equal to
            // times[i] gives f = 65536 and g = 256, the full weight of key i.
            uint32_t f = ((value - times[i - 1]) * 65536u) / d;
            segment = i;
            g = f / 256u;
            return true;
        }
    }
    // The clamp to the last time makes the final segment match at the latest, so this is reached
    // only when n is below 2.
    return false;
}

// Returns exactly c0 at g = 0 and exactly c1 at g = 256. At g = 128, 255 to 0 gives 255 - 128 =
// 127, and 0 to 255 also gives 127.
inline uint8_t Blend(uint8_t c0, uint8_t c1, uint32_t g)
{
    int diff = int(c1) - int(c0);
    // floor division by 256 for negative differences as well
    int step = (diff * int(g)) >> 8;
    return uint8_t(int(c0) + step);
}
}

Gradient::Gradient()
{
    // Transfer writes all eight entries, so the unused ones need defined values too.
    for (int i = 0; i < kMaxKeys; ++i)
    {
        m_Keys[i] = ColorRGBA32(0, 0, 0, 0);
        m_ColorTimes[i] = 0;
        m_AlphaTimes[i] = 0;
    }
    m_Keys[0] = ColorRGBA32(255, 255, 255, 255);
    m_Keys[1] = ColorRGBA32(255, 255, 255, 255);
    m_ColorTimes[1] = 65535;
    m_AlphaTimes[1] = 65535;
    m_NumColorKeys = 2;
    m_NumAlphaKeys = 2;
}

void Gradient::SetColorKeys(const GradientColorKey* keys, int count)
{
    // Surplus keys are cut in the order given, before sorting, so a dropped key may have an early
    // time.
    int n = count < kMaxKeys ? count : kMaxKeys;
    if (n < 0)
        n = 0;
    for (int i = 0; i < n; ++i)
    {
        m_Keys[i].r = uint8_t(PackUnit(keys[i].color.r, 255));
        m_Keys[i].g = uint8_t(PackUnit(keys[i].color.g, 255));
        m_Keys[i].b = uint8_t(PackUnit(keys[i].color.b, 255));
        m_ColorTimes[i] = uint16_t(PackUnit(keys[i].time, 65535));
    }
    if (n >= 2)
    {
        m_NumColorKeys = uint8_t(n);
        // Exchanges red, green and blue only; the alpha byte in the same entry belongs to an alpha
        // key with its own time.
        SortByTime(m_ColorTimes, n, [this](int a, int b) {
            ColorRGBA32& ka = m_Keys[a];
            ColorRGBA32& kb = m_Keys[b];
            ColorRGBA32 t = ka;
            ka.r = kb.r; ka.g = kb.g; ka.b = kb.b;
            kb.r = t.r; kb.g = t.g; kb.b = t.b;
        });
    }
    else
    {
        // Fewer than two keys become a constant colour over the whole range, and a single key's
        // own time is discarded. With no keys, the colour already in key 0 is used.
        m_NumColorKeys = 2;
        m_Keys[1].r = m_Keys[0].r;
        m_Keys[1].g = m_Keys[0].g;
        m_Keys[1].b = m_Keys[0].b;
        m_ColorTimes[0] = 0;
        m_ColorTimes[1] = 65535;
    }
}

void Gradient::SetAlphaKeys(const GradientAlphaKey* keys, int count)
{
    int n = count < kMaxKeys ? count : kMaxKeys;
    if (n < 0)
        n = 0;
    for (int i = 0; i < n; ++i)
    {
        m_Keys[i].a = uint8_t(PackUnit(keys[i].alpha, 255));
        m_AlphaTimes[i] = uint16_t(PackUnit(keys[i].time, 65535));
    }
    if (n >= 2)
    {
        m_NumAlphaKeys = uint8_t(n);
        // The counterpart of the colour exchange: only the alpha byte moves, matching
        // m_AlphaTimes.
        SortByTime(m_AlphaTimes, n, [this](int a, int b) {
            uint8_t t = m_Keys[a].a;
            m_Keys[a].a = m_Keys[b].a;
            m_Keys[b].a = t;
        });
    }
    else
    {
        m_NumAlphaKeys = 2;
        m_Keys[1].a = m_Keys[0].a;
        m_AlphaTimes[0] = 0;
        m_AlphaTimes[1] = 65535;
    }
}

void Gradient::SetKeys(const GradientColorKey* colorKeys, int colorCount, const GradientAlphaKey* alphaKeys, int alphaCount)
{
    SetColorKeys(colorKeys, colorCount);
    SetAlphaKeys(alphaKeys, alphaCount);
}

ColorRGBA32 Gradient::Evaluate(float t) const
{
    ColorRGBA32 result(255, 255, 255, 255);
    uint32_t T = PackUnit(t, 65535);

    int i;
    uint32_t g;
    if (FindSegment(m_ColorTimes, m_NumColorKeys, T, i, g))
    {
        const ColorRGBA32& c0 = m_Keys[i - 1];
        const ColorRGBA32& c1 = m_Keys[i];
        result.r = Blend(c0.r, c1.r, g);
        result.g = Blend(c0.g, c1.g, g);
        result.b = Blend(c0.b, c1.b, g);
        // Provisional value from the colour segment; the alpha keys have their own times, and
        // their lookup below replaces it when it finds a segment.
        result.a = Blend(c0.a, c1.a, g);
    }
    if (FindSegment(m_AlphaTimes, m_NumAlphaKeys, T, i, g))
        result.a = Blend(m_Keys[i - 1].a, m_Keys[i].a, g);
    return result;
}

void Gradient::BuildTable(GradientTable& table) const
{
    // Eight colour times and eight alpha times at most, which just fills the 16 entries.
    uint32_t* times = table.times;
    int count = 0;
    for (int i = 0; i < m_NumColorKeys; ++i)
        times[count++] = m_ColorTimes[i];
    for (int i = 0; i < m_NumAlphaKeys; ++i)
        times[count++] = m_AlphaTimes[i];

    // Remove duplicates by exchanging them with the last entry.
    for (int i = 0; i < count; ++i)
    {
        int j = i + 1;
        while (j < count)
        {
            if (times[j] == times[i])
            {
                // j stays in place because the entry moved here has not been compared yet. This
                // loses the order, so the sort has to follow.
                times[j] = times[count - 1];
                --count;
            }
            else
            {
                ++j;
            }
        }
    }

    int i = 0;
    while (i + 1 < count)
    {
        if (times[i] > times[i + 1])
        {
            uint32_t t = times[i];
            times[i] = times[i + 1];
            times[i + 1] = t;
            if (i > 0)
                --i;
        }
        else
        {
            ++i;
        }
    }

    // Dividing by 65535 and packing again in Evaluate gives back the same integer time, so each
    // entry is sampled exactly at its key.
    for (int k = 0; k < count; ++k)
        table.colors[k] = Evaluate(float(times[k]) / 65535.0f);
    table.count = count;
    for (int k = 1; k < count; ++k)
    {
        uint32_t d = times[k] - times[k - 1];
        // The added 1 makes up for the truncated division: for length 65535 the quotient is 256,
        // and 65535 * 256 falls short of 16777216, while 65535 * 257 does not.
        table.reciprocals[k] = 16777216u / (d == 0 ? 1u : d) + 1u;
    }
}

void Gradient::RepairKeyCounts()
{
    // Counts above the storage are cut to it, so that evaluation stays inside the arrays.
    if (m_NumColorKeys > kMaxKeys)
        m_NumColorKeys = kMaxKeys;
    if (m_NumAlphaKeys > kMaxKeys)
        m_NumAlphaKeys = kMaxKeys;
    // FindSegment finds nothing with one key and would index before the array with none, so both
    // cases become the constant pair the setters build.
    if (m_NumColorKeys < 2)
    {
        m_NumColorKeys = 2;
        m_Keys[1].r = m_Keys[0].r;
        m_Keys[1].g = m_Keys[0].g;
        m_Keys[1].b = m_Keys[0].b;
        m_ColorTimes[0] = 0;
        m_ColorTimes[1] = 65535;
    }
    if (m_NumAlphaKeys < 2)
    {
        m_NumAlphaKeys = 2;
        m_Keys[1].a = m_Keys[0].a;
        m_AlphaTimes[0] = 0;
        m_AlphaTimes[1] = 65535;
    }
}
