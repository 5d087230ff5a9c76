#pragma once
// The built-in object kinds (text, picture, line, shape).

namespace sestava {

class ItemFactory;

// Registers the four kinds under their element names (again is harmless:
// the factory replaces a kind registered twice).
void registerObjectKinds(ItemFactory& factory);

} // namespace sestava
