# The MariaDB embedded server (libmariadbd) with the client API header.
find_path(MARIADB_INCLUDE_DIR mysql.h PATH_SUFFIXES mariadb REQUIRED)
find_library(MARIADBD_LIBRARY mariadbd REQUIRED)
add_library(MariaDB::Embedded UNKNOWN IMPORTED)
set_target_properties(MariaDB::Embedded PROPERTIES
  IMPORTED_LOCATION ${MARIADBD_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${MARIADB_INCLUDE_DIR})
