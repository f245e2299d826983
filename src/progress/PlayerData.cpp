/*
 * Plain access to cash and diamond; the setters store any value unchecked, negatives included.
 */
#include "progress/PlayerData.h"

std::int32_t PlayerData::Cash() const { return cash; }
void PlayerData::SetCash(std::int32_t value) { cash = value; }
std::int32_t PlayerData::Diamond() const { return diamond; }
void PlayerData::SetDiamond(std::int32_t value) { diamond = value; }
