#pragma once
// Gives the model's event texts the names the services know: controller
// names (GetControllerName) and instrument names (CakeIns). Called once at
// start-up.
void InstallMidiNameLookup();
