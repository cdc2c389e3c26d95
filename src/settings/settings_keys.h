#pragma once

// Where Stockvane keeps its settings and under which keys, for every program that reads
// them. The four packed values of the window are declared with their fields in
// settings_codec.h.
namespace sv::settings_keys {

// QSettings(Organization, Application) holds the window's settings;
// QSettings(Organization, ProxyApplication) holds the proxy's, apart, as it always has.
inline constexpr char Organization[] = "Brackenly";
inline constexpr char Application[] = "Stockvane";
inline constexpr char ProxyApplication[] = "Proxy";

// The window's settings.
inline constexpr char Folder[] = "folder";           // the Stockvane folder last used
inline constexpr char PriceServer[] = "server";      // the price server's address
inline constexpr char LocalMarket[] = "localMarket"; // update from market.db of the folder

// The proxy's settings.
inline constexpr char ProxyAddress[] = "Address";
inline constexpr char ProxyOptions[] = "Options";
inline constexpr char ProxyUsername[] = "Username";
inline constexpr char ProxyPassword[] = "Password"; // protected, never in the clear

} // namespace sv::settings_keys
