# Windows installer (NSIS)
