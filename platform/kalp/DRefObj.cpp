#include "kalp/DRefObj.h"

void kalp::DRefObj::destroy()
{
    delete this;
}
