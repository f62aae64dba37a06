// Publishing the staging profile and the environment defaults.
#pragma once

namespace environment {

void ApplyIdeSettings();

}  // namespace environment
