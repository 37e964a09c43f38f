#include "io/proc/HeapMemory.h"

#include <malloc.h>

namespace brenlux::HeapMemory {

bool releaseFreePages()
{
    return malloc_trim(0) != 0;
}

} // namespace brenlux::HeapMemory
