#pragma once

// Every shared record. Convert them with the functions of "base/JsonMapping.h".

#include "game/foundation/records/Buff.h"
#include "game/foundation/records/CompanionRecords.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/records/MailInfo.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/records/SocialRecords.h"
