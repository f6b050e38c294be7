#pragma once

// Registers the printing of rachunki-druk ("drukuj", "wystaw --pdf").
void wlaczDrukowanie();
