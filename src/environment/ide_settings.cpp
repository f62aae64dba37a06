#include "environment/ide_settings.h"

namespace environment {

// Placeholder until the environment configuration lands.
void ApplyIdeSettings() {}

}  // namespace environment
