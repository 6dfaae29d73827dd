// Placeholders for the PDDL stream forms until the PDDL export defines them:
// they write nothing, so that no caller mistakes them for a working export.
// This file goes away when the export lands.

#include "multirobot/multirobot_instance.h"

namespace sMovra
{

void sMultirobotInstance::to_Stream_domainPDDL(FILE*, const std::string&) const {}

void sMultirobotInstance::to_Stream_problemPDDL(FILE*, const std::string&) const {}

} // namespace sMovra
