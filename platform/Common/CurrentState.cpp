/*
 * Creates the process's one state object on its first use.
 */
#include "Common/CurrentState.h"

CCurrentState* CCurrentState::Instance()
{
    static CCurrentState state;
    return &state;
}
