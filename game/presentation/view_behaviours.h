#pragma once

// Registers every world view and view decoration under its class name, so that view templates
// can name them ("behaviours": [{"class": "VehicleView", ...}]). Safe to call more than once;
// the view service calls it when it is made.
void RegisterViewBehaviours();
