# Installation, desktop integration and the Debian package.
