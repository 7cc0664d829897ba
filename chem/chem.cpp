// The buffer chemistry module; sources arrive with the catalogue.
