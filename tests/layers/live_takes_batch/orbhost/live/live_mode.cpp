// A live flight that takes from a batch run, for the include check to refuse: live/ and
// batch/ are siblings. Its other includes are within live/'s links.
#include "orbhost/batch/player.h"
#include "orbhost/live/live_session.h"
#include "orbhost/scenario/scenario.h"
