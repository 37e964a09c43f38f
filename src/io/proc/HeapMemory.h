#pragma once

namespace brenlux::HeapMemory {

// Gives the free pages of every malloc arena back to the system (malloc keeps them for the
// process otherwise); answers whether any were given.
bool releaseFreePages();

} // namespace brenlux::HeapMemory
