#pragma once

#include "kalp/DRefObj.h"

namespace kalp {

/// Base of the records that are handed to the host's modules.
class DMessage : public virtual DRefObj
{
public:
    explicit DMessage(int type)
        : m_type(type)
    {}

    int GetType() const { return m_type; }

private:
    int m_type;
};

} // namespace kalp
